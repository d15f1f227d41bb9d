// Host files behind the handle-based Win32 file calls: POSIX descriptors, with the
// backslashes of Windows paths turned into slashes. -1 (HFILE_ERROR) means failure,
// as on Windows; sharing modes are accepted and not enforced.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/win32.h"

std::string HostPath(LPCSTR path) {
  std::string result(path);
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

HFILE _lopen(LPCSTR path, int mode) {
  int access = O_RDONLY;
  if ((mode & 3) == OF_WRITE) access = O_WRONLY;
  if ((mode & 3) == OF_READWRITE) access = O_RDWR;
  int fd = open(HostPath(path).c_str(), access | O_CLOEXEC);
  if (fd < 0) return HFILE_ERROR;
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return HFILE_ERROR;
  }
  return fd;
}

HFILE _lcreat(LPCSTR path, int attributes) {
  mode_t permissions = (attributes & 1) ? 0444 : 0666;
  int fd = open(HostPath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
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

UINT _lwrite(HFILE file, LPCSTR buffer, UINT count) {
  UINT done = 0;
  while (done < count) {
    ssize_t put = write(file, buffer + done, count - done);
    if (put <= 0) return static_cast<UINT>(HFILE_ERROR);
    done += static_cast<UINT>(put);
  }
  return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
  off_t position = lseek(file, offset, whence);
  return position < 0 ? -1 : static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) { return close(file) == 0 ? 0 : HFILE_ERROR; }
