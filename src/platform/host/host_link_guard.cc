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
}

void ClearHostOutputRoot() {
  rootSet = false;
  root.clear();
}

bool GuardedByOutputRoot(const std::string& hostPath) {
  return StartBelowRoot(Normalised(hostPath)) != std::string::npos;
}

bool PassesThroughLink(const std::string& hostPath) {
  std::string path = Normalised(hostPath);
  size_t at = StartBelowRoot(path);
  if (at == std::string::npos) return false;
  for (; at <= path.size(); ++at) {
    at = path.find('/', at);
    if (at == std::string::npos) at = path.size();
    struct stat info;
    if (lstat(path.substr(0, at).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return true;
  }
  return false;
}
