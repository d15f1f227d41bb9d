// A file's bytes all at once, for work that needs them so (one Deflate call over a file):
// a small file is read onto the heap, a large one mapped read-only, its pages read as the
// work reaches them and staying the page cache's, so that a file of many GiB costs no heap.
// A mapped file cut shorter by another program while it is mapped ends the process (SIGBUS).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  // Takes the whole file as it is now. False with "PATH: reason".
  bool Open(const std::string& path, std::string* error);
  const uint8_t* data() const { return mapped_ ? mapped_ : read_.data(); }
  size_t size() const { return mapped_ ? mappedSize_ : read_.size(); }

 private:
  void Close();
  std::vector<uint8_t> read_;
  uint8_t* mapped_ = nullptr;
  size_t mappedSize_ = 0;
};
