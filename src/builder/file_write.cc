// Whole files in one piece: inputs read whole, outputs written through a temporary file
// of a unique name in the output's folder, made exclusively, then renamed over the output.
#include "builder/file_write.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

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

// Fills the new file, makes it executable and closes it; false when any step fails.
bool FillAndClose(int fd, const std::vector<uint8_t>& bytes) {
  bool filled = WriteAll(fd, bytes) && fchmod(fd, 0755) == 0;
  return close(fd) == 0 && filled;
}
}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // mkostemps creates the file with O_CREAT | O_EXCL: a name already taken, a symbolic
  // link included, is never opened, and two writers never share a temporary file.
  std::string temporary = path + kTemporarySuffix;
  int fd = mkostemps(&temporary[0], kSuffixLength, O_CLOEXEC);
  if (fd < 0) return false;
  if (FillAndClose(fd, bytes) && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}
