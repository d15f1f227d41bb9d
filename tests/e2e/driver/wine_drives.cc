// The mount manager request that Wine's own configuration tool uses to define a drive.
// Wine 8 takes a 32-byte record followed by the NUL-terminated Linux path; it ignores
// the label and serial fields and reads both from the folder itself.
#include "wine_drives.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

namespace {
constexpr DWORD kDefineUnixDrive = CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

struct UnixDriveRecord {
  ULONG size;
  ULONG type;  // DRIVE_REMOVABLE: a floppy drive; DRIVE_NO_ROOT_DIR removes the letter
  ULONG fsType;
  DWORD serial;
  ULONGLONG unixDevice;
  WCHAR letter;
  USHORT mountPointOffset;  // of the Linux folder, from the record's start
  USHORT deviceOffset;
  USHORT labelOffset;
};
static_assert(sizeof(UnixDriveRecord) == 32, "Wine's record is 32 bytes");
}  // namespace

bool DefineRemovableDrive(char letter, const std::string& linuxFolder, std::string* error) {
  std::vector<char> request(sizeof(UnixDriveRecord) + linuxFolder.size() + 1, 0);
  UnixDriveRecord record = {};
  record.letter = static_cast<WCHAR>(letter | 0x20);
  record.type = linuxFolder.empty() ? DRIVE_NO_ROOT_DIR : DRIVE_REMOVABLE;
  if (!linuxFolder.empty()) {
    record.mountPointOffset = sizeof record;
    std::memcpy(request.data() + sizeof record, linuxFolder.c_str(), linuxFolder.size() + 1);
  }
  record.size = static_cast<ULONG>(request.size());
  std::memcpy(request.data(), &record, sizeof record);
  HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (manager == INVALID_HANDLE_VALUE) {
    *error = "cannot open the mount manager (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  DWORD returned = 0;
  BOOL done = DeviceIoControl(manager, kDefineUnixDrive, request.data(), static_cast<DWORD>(request.size()), nullptr,
                              0, &returned, nullptr);
  DWORD failure = GetLastError();
  CloseHandle(manager);
  if (!done) *error = "the mount manager refused drive " + std::string(1, letter) + " (error " +
                      std::to_string(failure) + ")";
  return done != FALSE;
}
