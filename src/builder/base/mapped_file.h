// A file's bytes mapped read-only into memory, for work that needs them all at once (one
// Deflate call over a file): the pages are read as the work reaches them and stay the
// page cache's, never copied onto the heap, so a file of many GiB costs no memory of its
// own. A file cut shorter by another program while it is mapped ends the process (SIGBUS).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Maps the whole file as it is now; an empty file maps to no bytes. False with a message
  // naming the path.
  bool Open(const std::string& path, std::string* error);
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void Close();
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
