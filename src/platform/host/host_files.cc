// Host files and folders behind the Win32 calls: POSIX descriptors and paths, named
// through the drive table (host_drives.h). -1 (HFILE_ERROR) and FALSE
// mean failure, as on Windows; sharing modes are accepted and not enforced. A dry run
// writes nothing, and below the output root nothing is written through a symbolic link
// (host_output.h).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <strings.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/host/host_drives.h"
#include "platform/host/host_link_guard.h"
#include "platform/host/host_output.h"
#include "platform/host/host_wide.h"
#include "platform/win32.h"

namespace {
bool dryRun;
CreateObserver createObserver;
ExistingPathHook existingPathHook;
FolderObserver sharedFolders;

// A dry run's output files: one handle that no descriptor has, whose writes are taken
// whole and go nowhere without a call (verify of 16,000 files: 62,000 calls fewer).
const int kDryRunSink = 0x3FFFFFFF;

bool EndsWithSeparator(LPCSTR path) {
  size_t n = strlen(path);
  return n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/');
}

// Windows finds a file whatever the case of its name: a missing host path is looked up
// in its folder without regard to the case of its last component.
std::string FileNameAnyCase(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return path;
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* listing = opendir(folder.c_str());
  if (!listing) return path;
  std::string found = path;
  while (dirent* entry = readdir(listing)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = (slash == std::string::npos ? "" : folder) + entry->d_name;
      break;
    }
  }
  closedir(listing);
  return found;
}

const int64_t kTicksPerSecond = 10000000;
const int64_t kSecondsFrom1601To1970 = 11644473600LL;

void PutFileTime(int64_t ticks, FILETIME* time) {
  time->dwLowDateTime = static_cast<DWORD>(ticks);
  time->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

int64_t TicksOf(const FILETIME* time) {
  return static_cast<int64_t>(static_cast<uint64_t>(time->dwHighDateTime) << 32 | time->dwLowDateTime);
}

// Seconds that local time is ahead of UTC at a moment.
long UtcOffsetAt(time_t moment) {
  struct tm fields;
  localtime_r(&moment, &fields);
  return fields.tm_gmtoff;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

void SetHostDryRun(bool on) { dryRun = on; }
bool HostDryRun() { return dryRun; }
void SetHostCreateObserver(CreateObserver observer) { createObserver = observer; }
void SetHostExistingPathHook(ExistingPathHook hook) { existingPathHook = hook; }
void SetHostSharedFolders(FolderObserver observer) { sharedFolders = observer; }

HFILE _lopen(LPCSTR path, int mode) {
  int access = O_RDONLY;
  if ((mode & 3) == OF_WRITE) access = O_WRONLY;
  if ((mode & 3) == OF_READWRITE) access = O_RDWR;
  std::string host = FileNameAnyCase(HostPath(path)), leaf = host;
  int folder = access == O_RDONLY ? AT_FDCWD : OpenWayTo(host, &leaf);
  if (folder == -1) return HFILE_ERROR;
  if (folder != AT_FDCWD) access |= O_NOFOLLOW;
  int fd = openat(folder, leaf.c_str(), access | O_CLOEXEC);
  CloseWay(folder);
  if (fd < 0) return HFILE_ERROR;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return HFILE_ERROR;
  }
  return fd;
}

HFILE _lcreat(LPCSTR path, int attributes) {
  if (dryRun) {
    if (createObserver) createObserver(path);
    return kDryRunSink;
  }
  std::string leaf;
  int folder = OpenWayTo(HostPath(path), &leaf);
  if (folder == -1) return HFILE_ERROR;
  int guard = folder == AT_FDCWD ? 0 : O_NOFOLLOW;
  // A file without write permission stands for a read-only file, which Windows refuses to
  // replace whatever the user's rights (root here included).
  struct stat info;
  int fd = -1;
  if (fstatat(folder, leaf.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0222)) {
    mode_t permissions = (attributes & 1) ? 0444 : 0666;
    fd = openat(folder, leaf.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | guard, permissions);
  }
  CloseWay(folder);
  if (fd >= 0 && createObserver) createObserver(path);
  return fd < 0 ? HFILE_ERROR : fd;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  char* to = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t got = read(file, to + done, count - done);
    if (got < 0) return static_cast<UINT>(HFILE_ERROR);
    if (got == 0) break;
    done += static_cast<UINT>(got);
  }
  return done;
}

// A write the system cuts short (a full disk, a file size limit) reports the bytes it
// wrote, as Windows does; the caller sees the short count.
UINT _lwrite(HFILE file, LPCSTR buffer, UINT count) {
  if (file == kDryRunSink) return count;
  UINT done = 0;
  while (done < count) {
    ssize_t put = write(file, buffer + done, count - done);
    if (put <= 0) return done > 0 ? done : static_cast<UINT>(HFILE_ERROR);
    done += static_cast<UINT>(put);
  }
  return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
  off_t position = lseek(file, offset, whence);
  return position < 0 || position > 0x7FFFFFFF ? -1 : static_cast<LONG>(position);
}

DWORD SetFilePointer(HANDLE file, LONG low, LONG* high, DWORD origin) {
  int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
  int64_t offset = high ? static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(*high)) << 32 |
                                               static_cast<uint32_t>(low))
                        : low;
  off_t position = lseek(static_cast<int>(reinterpret_cast<intptr_t>(file)), offset, whence);
  if (position < 0) return 0xFFFFFFFF;
  if (high) *high = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
  return static_cast<DWORD>(position);
}

HFILE _lclose(HFILE file) { return file == kDryRunSink || close(file) == 0 ? 0 : HFILE_ERROR; }

namespace {
DWORD lastError;

// A failed call: its error, as GetLastError gives it.
BOOL Fail(DWORD error) {
  lastError = error;
  return FALSE;
}

DWORD ErrorOf(int error) { return error == EEXIST ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED; }
}  // namespace

DWORD GetLastError() { return lastError; }

namespace {
// The path is written while `pendingSet` is 0, so a signal handler never reads half of it.
char pendingPath[4096];
volatile sig_atomic_t pendingSet;

void NotePendingNewFile(const std::string& host) {
  pendingSet = 0;
  if (host.size() >= sizeof pendingPath) return;
  memcpy(pendingPath, host.c_str(), host.size() + 1);
  pendingSet = 1;
}

void ForgetPendingNewFile(const std::string& host) {
  if (pendingSet && host == pendingPath) pendingSet = 0;
}
}  // namespace

const char* HostPendingNewFile() { return pendingSet ? pendingPath : nullptr; }

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE) {
  if (access != GENERIC_WRITE || creation != CREATE_NEW) {
    Fail(ERROR_CALL_NOT_IMPLEMENTED);
    return INVALID_HANDLE_VALUE;
  }
  // The open itself neither follows nor replaces a link in the last component.
  std::string host = HostPath(path), leaf;
  int folder = dryRun ? AT_FDCWD : OpenWayTo(host, &leaf);
  if (folder == -1) {
    Fail(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  int fd = dryRun ? kDryRunSink
                  : openat(folder, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  int reason = errno;
  CloseWay(folder);
  errno = reason;
  if (fd < 0) {
    Fail(ErrorOf(errno));
    return INVALID_HANDLE_VALUE;
  }
  if (!dryRun) NotePendingNewFile(host);
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}

BOOL DeleteFileA(LPCSTR path) {
  if (dryRun) return TRUE;
  std::string host = HostPath(path), leaf;
  int folder = OpenWayTo(host, &leaf);
  if (folder == -1) return Fail(ERROR_ACCESS_DENIED);
  bool removed = unlinkat(folder, leaf.c_str(), 0) == 0;
  int reason = errno;
  CloseWay(folder);
  ForgetPendingNewFile(host);  // afterwards: until then an interrupt removes it as well
  return removed ? TRUE : Fail(ErrorOf(reason));
}

namespace {
// Windows refuses to replace a read-only file; a file without write permission stands for
// one, and a link (or anything but a file) is not replaced either.
BOOL ReplaceExisting(int fromFolder, const std::string& from, int toFolder, const std::string& target, DWORD flags) {
  struct stat info;
  if (fstatat(toFolder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (!S_ISREG(info.st_mode) || !(info.st_mode & 0222)) return Fail(ERROR_ACCESS_DENIED);
  }
  return renameat(fromFolder, from.c_str(), toFolder, target.c_str()) == 0 ? TRUE : Fail(ErrorOf(errno));
}

// The rename between two folders opened on the way to their names.
BOOL MoveBetween(int fromFolder, const std::string& from, int toFolder, const std::string& to, DWORD flags) {
  if (renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
  if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) return Fail(ErrorOf(errno));
  return ReplaceExisting(fromFolder, from, toFolder, to, flags);
}
}  // namespace

// A name nothing holds yet is taken in one call, as on Windows; only a name in use (or a
// file system without the no-replace rename) is looked at before it is replaced.
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  if (!dryRun) {
    std::string source = HostPath(from), target = HostPath(to), sourceLeaf, targetLeaf;
    int fromFolder = OpenWayTo(source, &sourceLeaf), toFolder = OpenWayTo(target, &targetLeaf);
    BOOL moved = fromFolder != -1 && toFolder != -1 ? MoveBetween(fromFolder, sourceLeaf, toFolder, targetLeaf, flags)
                                                     : Fail(ERROR_ACCESS_DENIED);
    CloseWay(fromFolder);
    CloseWay(toFolder);
    if (moved) ForgetPendingNewFile(source);
    if (!moved) return FALSE;
  }
  if (createObserver) createObserver(to);
  return TRUE;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to) { return MoveFileExA(from, to, 0); }

HANDLE FindFirstFileA(LPCSTR path, WIN32_FIND_DATAA* found) {
  static int searchHandle;
  struct stat info;
  if (EndsWithSeparator(path)) return INVALID_HANDLE_VALUE;
  if (dryRun || (existingPathHook && existingPathHook(path))) {
    info = {};
    info.st_mode = S_IFREG;
  } else if (stat(HostPath(path).c_str(), &info) != 0) {
    return INVALID_HANDLE_VALUE;
  }
  memset(found, 0, sizeof *found);
  found->dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  std::string host = HostPath(path);
  std::string name = host.substr(host.find_last_of('/') == std::string::npos ? 0 : host.find_last_of('/') + 1);
  lstrcpynA(found->cFileName, name.c_str(), MAX_PATH);
  return &searchHandle;
}

BOOL FindClose(HANDLE) { return TRUE; }

BOOL CreateDirectoryA(LPCSTR path, void*) {
  if (dryRun) return TRUE;
  // mkdir never follows a link in the last component: it fails there as on any name in use.
  std::string leaf, host = HostPath(path);
  int folder = OpenWayTo(host, &leaf);
  bool made = folder != -1 && mkdirat(folder, leaf.c_str(), 0777) == 0;
  if (made && sharedFolders) sharedFolders(host);
  struct stat info;
  if (!made && folder != -1 && errno == EEXIST && sharedFolders)
    made = fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
  CloseWay(folder);
  return made;
}

BOOL RemoveDirectoryA(LPCSTR path) {
  if (dryRun) return TRUE;
  return rmdir(HostPath(path).c_str()) == 0 ? TRUE : Fail(ErrorOf(errno));
}

BOOL SetCurrentDirectoryA(LPCSTR path) { return chdir(HostPath(path).c_str()) == 0; }

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  char here[4096];
  if (!getcwd(here, sizeof here)) return 0;
  DWORD length = static_cast<DWORD>(strlen(here));
  if (length + 1 > size) return length + 1;
  lstrcpyA(buffer, here);
  return length;
}

// DOS times count from 1980 in local time, two seconds a step; an impossible field (the
// 30th of February, minute 60) is refused as Windows refuses it.
BOOL DosDateTimeToFileTime(WORD date, WORD time, FILETIME* fileTime) {
  int year = 1980 + (date >> 9), month = (date >> 5) & 0xF, day = date & 0x1F;
  int hour = time >> 11, minute = (time >> 5) & 0x3F, second = (time & 0x1F) * 2;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return FALSE;
  struct tm fields = {};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  int64_t seconds = static_cast<int64_t>(timegm(&fields));
  PutFileTime((seconds + kSecondsFrom1601To1970) * kTicksPerSecond, fileTime);
  return TRUE;
}

// The local time less the offset from UTC in force then. Near a change of offset the
// first guess may not hold at the time it gives: then the other offset does, or the time
// is one the change skips (the offset rose), taken with the offset before the change, as
// mktime takes it. localtime_r reads the zone once per process, where mktime looks at the
// zone file at every call.
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
  time_t asIfUtc = static_cast<time_t>(TicksOf(local) / kTicksPerSecond - kSecondsFrom1601To1970);
  long guess = UtcOffsetAt(asIfUtc);
  long offset = UtcOffsetAt(asIfUtc - guess);
  if (offset != guess && UtcOffsetAt(asIfUtc - offset) != offset && guess < offset) offset = guess;
  time_t real = asIfUtc - offset;
  PutFileTime((static_cast<int64_t>(real) + kSecondsFrom1601To1970) * kTicksPerSecond + TicksOf(local) % kTicksPerSecond,
              utc);
  return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* access, const FILETIME* write) {
  if (dryRun) return TRUE;
  struct timespec times[2];
  const FILETIME* source[2] = {access, write};
  for (int i = 0; i < 2; ++i) {
    int64_t ticks = TicksOf(source[i]);
    times[i].tv_sec = static_cast<time_t>(ticks / kTicksPerSecond - kSecondsFrom1601To1970);
    times[i].tv_nsec = static_cast<long>(ticks % kTicksPerSecond * 100);
  }
  return futimens(static_cast<int>(reinterpret_cast<intptr_t>(file)), times) == 0;
}
