// Files read whole or mapped with mmap: the mapping holds the file, so the descriptor is
// closed right after mapping.
#include "builder/base/file_bytes.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {
// Files from this size on are mapped. Below it a read is cheaper: a folder of 60,000
// small files zipped on two threads took 8.3 s mapped, 4.9 s read (the unmaps stop both
// threads); a few files of up to 16 MiB in flight on the heap cost little.
const uint64_t kMapFrom = 16 << 20;

std::string SystemError(const std::string& path, int reason) { return path + ": " + strerror(reason); }

bool ReadAll(int descriptor, size_t size, std::vector<uint8_t>* bytes) {
  bytes->resize(size);
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(descriptor, bytes->data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  bytes->resize(done);  // a file cut shorter meanwhile is taken as it now is
  return done == size || errno == 0;
}
}  // namespace

FileBytes::FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    Close();
    read_.swap(other.read_);
    std::swap(mapped_, other.mapped_);
    std::swap(mappedSize_, other.mappedSize_);
  }
  return *this;
}

FileBytes::~FileBytes() { Close(); }

void FileBytes::Close() {
  if (mapped_) munmap(mapped_, mappedSize_);
  mapped_ = nullptr;
  mappedSize_ = 0;
  read_.clear();
}

bool FileBytes::Open(const std::string& path, std::string* error) {
  Close();
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (descriptor < 0 || fstat(descriptor, &info) != 0) {
    *error = SystemError(path, errno);
    if (descriptor >= 0) close(descriptor);
    return false;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size < kMapFrom) {
    errno = 0;
    const bool read = ReadAll(descriptor, static_cast<size_t>(size), &read_);
    const int reason = errno;
    close(descriptor);
    if (!read) *error = SystemError(path, reason);
    return read;
  }
  void* mapped = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, descriptor, 0);
  const int reason = errno;
  close(descriptor);
  if (mapped == MAP_FAILED) {
    *error = SystemError(path, reason);
    return false;
  }
  mapped_ = static_cast<uint8_t*>(mapped);
  mappedSize_ = static_cast<size_t>(size);
  // Deflate and the CRC read front to back: read ahead generously.
  madvise(mapped_, mappedSize_, MADV_SEQUENTIAL);
  return true;
}
