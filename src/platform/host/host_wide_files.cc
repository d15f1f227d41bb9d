// Host wide file functions: a UTF-16 path becomes the UTF-8 host name and goes through
// the ANSI calls' bodies (host_files.cc), which take well-formed UTF-8 as it is, so dry
// runs, the link guard and the create observer hold alike. As on Windows, a path without
// "\\?\" must stay below MAX_PATH (248 for a folder); one with it is taken literally and
// must be absolute, with backslashes and without "." or ".." components.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/host/host_wide.h"
#include "platform/win32.h"

namespace {
const size_t kLongestFolderPath = MAX_PATH - 12;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Utf8Of(LPCWSTR path) {
  int length = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();
  return text;
}

size_t WideLength(LPCWSTR path) {
  size_t length = 0;
  while (path[length]) ++length;
  return length;
}

// "." or ".." as a component of a literal path.
bool HasDotComponent(const std::string& path) {
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "." || part == "..") return true;
    start = end + 1;
  }
  return false;
}

// The ANSI-call form of a wide path, or "" for one Windows would refuse: too long
// without the prefix, or with the prefix not absolute or not in its one spelling.
std::string NameForAnsiCall(LPCWSTR path, size_t limit) {
  std::string name = Utf8Of(path);
  if (name.compare(0, 8, "\\\\?\\UNC\\") == 0) {
    name = "\\\\" + name.substr(8);
  } else if (name.compare(0, 4, "\\\\?\\") == 0) {
    // A drive's path, or a host path from its root; a share takes "\\?\UNC\".
    name = name.substr(4);
    bool absolute = (name[0] == '\\' && name[1] != '\\') || (name.size() > 2 && name[1] == ':' && name[2] == '\\');
    if (!absolute) return "";
  } else {
    return WideLength(path) < limit ? name : "";
  }
  return name.find('/') != std::string::npos || HasDotComponent(name) ? "" : name;
}

// The root of an absolute path ("\\server\share", "X:" or ""), and where its components start.
size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t end = 2;
    for (int part = 0; part < 2; ++part) {
      while (end < path.size() && !IsSeparator(path[end])) ++end;
      if (part == 0 && end < path.size()) ++end;
    }
    return end;
  }
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// The path made absolute against the current folder, in backslashes, without "." and
// "..": what GetFullPathNameW gives.
std::string FullPath(std::string path) {
  bool absolute = !path.empty() && (IsSeparator(path[0]) || (path.size() >= 2 && path[1] == ':'));
  if (!absolute) {
    char here[4096];
    if (getcwd(here, sizeof here)) path = std::string(here) + "\\" + path;
  }
  size_t root = RootLength(path);
  std::vector<std::string> parts;
  for (size_t start = root; start <= path.size();) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full = path.substr(0, root);
  for (char& c : full)
    if (c == '/') c = '\\';
  for (const std::string& part : parts) full += "\\" + part;
  return full.empty() || (IsSeparator(path.back()) && !parts.empty()) ? full + "\\" : full;
}
}  // namespace

DWORD GetFullPathNameW(LPCWSTR path, DWORD capacity, LPWSTR full, LPWSTR* namePart) {
  if (namePart) *namePart = nullptr;
  std::string name = Utf8Of(path);
  std::string result = name.compare(0, 4, "\\\\?\\") == 0 ? name : FullPath(name);
  int needed = MultiByteToWideChar(CP_UTF8, 0, result.c_str(), -1, nullptr, 0);
  if (static_cast<DWORD>(needed) > capacity) return static_cast<DWORD>(needed);
  MultiByteToWideChar(CP_UTF8, 0, result.c_str(), -1, full, needed);
  return static_cast<DWORD>(needed - 1);
}

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, void* security, DWORD creation, DWORD flags,
                   HANDLE templateFile) {
  std::string name = NameForAnsiCall(path, MAX_PATH);
  if (name.empty()) return INVALID_HANDLE_VALUE;
  return CreateFileA(name.c_str(), access, share, security, creation, flags, templateFile);
}

BOOL CreateDirectoryW(LPCWSTR path, void* security) {
  std::string name = NameForAnsiCall(path, kLongestFolderPath);
  return !name.empty() && CreateDirectoryA(name.c_str(), security);
}

DWORD GetFileAttributesW(LPCWSTR path) {
  std::string name = NameForAnsiCall(path, MAX_PATH);
  WIN32_FIND_DATAA found;
  HANDLE search = name.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
  FindClose(search);
  return found.dwFileAttributes ? found.dwFileAttributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  std::string source = NameForAnsiCall(from, MAX_PATH), target = NameForAnsiCall(to, MAX_PATH);
  return !source.empty() && !target.empty() && MoveFileExA(source.c_str(), target.c_str(), flags);
}

BOOL DeleteFileW(LPCWSTR path) {
  std::string name = NameForAnsiCall(path, MAX_PATH);
  return !name.empty() && DeleteFileA(name.c_str());
}
