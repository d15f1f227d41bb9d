// Read-only file mappings over mmap: the mapping holds the file, so the descriptor is
// closed right after mapping.
#include "builder/base/mapped_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }
  return *this;
}

MappedFile::~MappedFile() { Close(); }

void MappedFile::Close() {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

bool MappedFile::Open(const std::string& path, std::string* error) {
  Close();
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (descriptor < 0 || fstat(descriptor, &info) != 0) {
    *error = path + ": " + strerror(errno);
    if (descriptor >= 0) close(descriptor);
    return false;
  }
  if (info.st_size == 0) {
    close(descriptor);
    return true;
  }
  void* mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
  const int mapError = errno;
  close(descriptor);
  if (mapped == MAP_FAILED) {
    *error = path + ": " + strerror(mapError);
    return false;
  }
  data_ = static_cast<uint8_t*>(mapped);
  size_ = static_cast<size_t>(info.st_size);
  // Deflate and the CRC read front to back: read ahead generously.
  madvise(data_, size_, MADV_SEQUENTIAL);
  return true;
}
