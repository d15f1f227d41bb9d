// The output root and the walk below it. Paths are compared as written, after empty and
// "." components are dropped: the stub builds every output path from the unzip folder, so
// its files and folders start with the root's own spelling. Each call walks afresh and
// keeps nothing between calls: what it found clear is held open, not remembered.
#include "platform/host/host_link_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/host/host_drives.h"
#include "platform/host/host_output.h"

namespace {
bool rootSet;
std::string root;  // normalised; "" for the current directory
WayOpenedHook wayOpenedHook;

// The path without empty or "." components; "/" stays "/", "." becomes "".
std::string Normalised(const std::string& path) {
  std::string result = !path.empty() && path[0] == '/' ? "/" : "";
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(at, end - at);
    if (!component.empty() && component != ".") {
      if (!result.empty() && result.back() != '/') result += '/';
      result += component;
    }
    at = end + 1;
  }
  return result;
}

// Where the first component below the root starts in a normalised path; npos when the
// path is the root itself or lies elsewhere.
size_t StartBelowRoot(const std::string& path) {
  if (!rootSet || path.empty()) return std::string::npos;
  if (root.empty()) return path[0] == '/' ? std::string::npos : 0;
  std::string prefix = root == "/" ? root : root + "/";
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return std::string::npos;
  return prefix.size();
}

const int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
}  // namespace

void SetHostOutputRoot(const std::string& folder) {
  root = Normalised(HostPath(folder.c_str()));
  rootSet = true;
}

void ClearHostOutputRoot() {
  rootSet = false;
  root.clear();
}

void SetHostWayOpenedHook(WayOpenedHook hook) { wayOpenedHook = hook; }

int OpenWayTo(const std::string& hostPath, std::string* leaf) {
  std::string path = Normalised(hostPath);
  size_t below = StartBelowRoot(path);
  if (below == std::string::npos) {
    *leaf = hostPath;
    return AT_FDCWD;
  }
  // The root itself is the caller's and may be reached through links.
  int folder = open(root.empty() ? "." : root.c_str(), kFolderFlags);
  size_t at = below;
  for (size_t end; folder >= 0 && (end = path.find('/', at)) != std::string::npos; at = end + 1) {
    int next = openat(folder, path.substr(at, end - at).c_str(), kFolderFlags | O_NOFOLLOW);
    close(folder);
    folder = next;
  }
  if (folder < 0) return -1;
  *leaf = path.substr(at);
  if (wayOpenedHook) wayOpenedHook(hostPath);
  return folder;
}

void CloseWay(int folder) {
  if (folder >= 0) close(folder);
}
