// The drive table and the Windows-style paths it maps to host paths: drive letters with
// their folder, type and label, and network shares. Every host file call names its file
// through HostPath, so a letter or share nobody mapped is never taken for a host folder.
#include "platform/host/host_drives.h"

#include <map>
#include <string>

#include "platform/host/host_wide.h"
#include "platform/win32.h"

namespace {
struct HostDrive {
  std::string folder;
  UINT type;
  std::string label;
};
std::map<char, HostDrive> drives;
std::map<std::string, std::string> shares;  // "server\\share", lower case, to a host folder

bool IsSeparatorChar(char c) { return c == '\\' || c == '/'; }

// The length of the "\\server\share" that starts path, or 0 when it does not start so.
size_t UncPrefixLength(const std::string& path) {
  if (path.size() < 2 || !IsSeparatorChar(path[0]) || !IsSeparatorChar(path[1])) return 0;
  size_t end = 2;
  while (end < path.size() && !IsSeparatorChar(path[end])) ++end;
  if (end < path.size()) ++end;
  while (end < path.size() && !IsSeparatorChar(path[end])) ++end;
  return end;
}

std::string ShareKey(const std::string& prefix) {
  std::string key = prefix.substr(2);
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return key;
}

bool HasDriveLetter(LPCSTR path) {
  char c = static_cast<char>(path[0] & ~0x20);
  return c >= 'A' && c <= 'Z' && path[1] == ':';
}
}  // namespace

void SetHostDrive(char letter, const std::string& folder, UINT type, const std::string& label) {
  drives[static_cast<char>(letter & ~0x20)] = HostDrive{folder, type, label};
}

void RemoveHostDrive(char letter) { drives.erase(static_cast<char>(letter & ~0x20)); }

void ClearHostDrives() {
  drives.clear();
  shares.clear();
}

void SetHostShare(const std::string& server, const std::string& share, const std::string& folder) {
  shares[ShareKey("\\\\" + server + "\\" + share)] = folder;
}

std::string HostPath(LPCSTR path) {
  std::string result = HostNameOfAnsi(path);
  if (size_t prefix = UncPrefixLength(result)) {
    // A server alone, or a share nobody mapped, names nothing on the host.
    auto share = shares.find(ShareKey(result.substr(0, prefix)));
    if (share == shares.end()) return std::string();
    result = share->second + result.substr(prefix);
  } else if (HasDriveLetter(path)) {
    auto drive = drives.find(static_cast<char>(path[0] & ~0x20));
    if (drive != drives.end()) {
      std::string rest = result.substr(2);
      if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') rest = "/" + rest;
      result = drive->second.folder + rest;
    }
  }
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

UINT GetDriveTypeA(LPCSTR root) {
  if (!HasDriveLetter(root)) return DRIVE_FIXED;
  auto drive = drives.find(static_cast<char>(root[0] & ~0x20));
  return drive == drives.end() ? DRIVE_NO_ROOT_DIR : drive->second.type;
}

BOOL GetVolumeInformationA(LPCSTR root, LPSTR label, DWORD labelSize, DWORD*, DWORD*, DWORD*, LPSTR, DWORD) {
  if (!HasDriveLetter(root)) return FALSE;
  auto drive = drives.find(static_cast<char>(root[0] & ~0x20));
  if (drive == drives.end() || drive->second.label.size() >= labelSize) return FALSE;
  lstrcpyA(label, drive->second.label.c_str());
  return TRUE;
}
