// Whole files in one piece: inputs read whole (regular files only, within a limit where one
// is given), outputs written through a temporary file of a unique name in the output's
// folder, made exclusively, then renamed over the output.
#include "builder/base/file_write.h"

#include <errno.h>
#include <stdint.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The temporary file's name ends in ".tmp"; mkostemps fills the X's.
const char kTemporarySuffix[] = ".XXXXXX.tmp";
const int kSuffixLength = 4;

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// Fills the new file, makes it executable and closes it; false when any step fails, with
// errno telling why.
bool FillAndClose(int fd, const std::vector<uint8_t>& bytes) {
  bool filled = WriteAll(fd, bytes) && fchmod(fd, 0755) == 0;
  int reason = errno;
  bool closed = close(fd) == 0;
  if (!filled) errno = reason;
  return closed && filled;
}

// Reads what is left of the open file to its end; false with errno telling why.
bool ReadAll(int fd, std::vector<uint8_t>* bytes) {
  struct stat info;
  size_t expected = fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  bytes->assign(expected + 1, 0);  // one more byte: a file that grew meanwhile is noticed
  size_t done = 0;
  for (;;) {
    if (done == bytes->size()) bytes->resize(bytes->size() * 2);
    ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes->resize(done);
  return true;
}
}  // namespace

std::string CannotMessage(const std::string& doing, const std::string& path, int reason) {
  return "cannot " + doing + " " + path + ": " + (reason ? strerror(reason) : "the file is empty");
}

std::string NotRegularMessage(const std::string& path) {
  return "cannot read " + path + ": not a regular file (tarvex-sfx reads no folders, FIFOs or devices)";
}

bool CheckRegularFile(const std::string& path, std::string* error) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    *error = CannotMessage("read", path, errno);
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  *error = NotRegularMessage(path);
  return false;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  return ReadWholeFile(path, SIZE_MAX, "", bytes, error);
}

bool ReadWholeFile(const std::string& path, size_t limit, const std::string& what, std::vector<uint8_t>* bytes,
                   std::string* error) {
  bytes->clear();
  // O_NONBLOCK: opening a FIFO does not wait for a writer; it is refused below.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = CannotMessage("read", path, errno);
    return false;
  }
  struct stat info;
  bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!regular || static_cast<uint64_t>(info.st_size) > limit) {
    close(fd);
    *error = !regular ? NotRegularMessage(path)
                      : path + ": " + what + " is " + std::to_string(info.st_size) + " bytes; at most " +
                            std::to_string(limit) + " are taken";
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool read = ReadAll(fd, bytes) && bytes->size() <= limit;
  int reason = errno;
  close(fd);
  if (read) return true;
  bytes->clear();
  *error = CannotMessage("read", path, reason);
  return false;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  WrittenFiles written;
  std::string temporary;
  if (!WriteBeside(path, bytes, &written, &temporary, error) || !RenameOver(temporary, path, error)) return false;
  written.Keep();
  return true;
}

bool WriteBeside(const std::string& path, const std::vector<uint8_t>& bytes, WrittenFiles* written,
                 std::string* temporary, std::string* error) {
  // mkostemps creates the file with O_CREAT | O_EXCL: a name already taken, a symbolic
  // link included, is never opened, and two writers never share a temporary file.
  *temporary = path + kTemporarySuffix;
  int fd = mkostemps(&(*temporary)[0], kSuffixLength, O_CLOEXEC);
  if (fd < 0) {
    *error = CannotMessage("write", path, errno);
    return false;
  }
  written->Add(*temporary);
  if (FillAndClose(fd, bytes)) return true;
  *error = CannotMessage("write", path, errno);
  return false;
}

bool RenameOver(const std::string& temporary, const std::string& path, std::string* error) {
  if (rename(temporary.c_str(), path.c_str()) == 0) return true;
  *error = CannotMessage("write", path, errno);
  return false;
}
