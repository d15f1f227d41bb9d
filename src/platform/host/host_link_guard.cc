// The output root and the link check below it. Paths are compared as written, after
// empty and "." components are dropped: the stub builds every output path from the
// unzip folder, so its files and folders start with the root's own spelling.
#include "platform/host/host_link_guard.h"

#include <sys/stat.h>

#include "platform/host/host_drives.h"
#include "platform/host/host_output.h"

namespace {
bool rootSet;
std::string root;  // normalised; "" for the current directory
std::string clearFolder;  // normalised; a folder below the root with no link on its way; "" none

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
}  // namespace

void SetHostOutputRoot(const std::string& folder) {
  root = Normalised(HostPath(folder.c_str()));
  rootSet = true;
  clearFolder.clear();
}

void ClearHostOutputRoot() {
  rootSet = false;
  root.clear();
  clearFolder.clear();
}

bool GuardedByOutputRoot(const std::string& hostPath) {
  return StartBelowRoot(Normalised(hostPath)) != std::string::npos;
}

namespace {
bool IsLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Where the components not yet known clear start in a normalised path below the root:
// after the folder kept, when the path lies in it.
size_t StartOfUnknown(const std::string& path, size_t below) {
  size_t kept = clearFolder.size();
  if (kept > below && path.size() > kept && path[kept] == '/' && path.compare(0, kept, clearFolder) == 0)
    return kept + 1;
  return below;
}
}  // namespace

bool FolderPassesThroughLink(const std::string& hostPath) {
  std::string path = Normalised(hostPath);
  size_t below = StartBelowRoot(path);
  if (below == std::string::npos) return false;
  size_t last = path.rfind('/');
  if (last == std::string::npos || last < below) return false;
  for (size_t at = StartOfUnknown(path, below); at < last; ++at) {
    at = path.find('/', at);
    if (IsLink(path.substr(0, at))) return true;
  }
  clearFolder = path.substr(0, last);
  return false;
}

bool PassesThroughLink(const std::string& hostPath) {
  if (FolderPassesThroughLink(hostPath)) return true;
  std::string path = Normalised(hostPath);
  return StartBelowRoot(path) != std::string::npos && IsLink(path);
}
