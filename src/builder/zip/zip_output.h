// Writing archives the stub can walk: entries back to back from offset 0, every local
// header with the entry's real sizes and CRC, then the central directory and its end.
// A data descriptor is written only for an entry that keeps flag bit 3, always signed.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct OutputEntry {
  std::string name;  // the bytes stored, in the code page the stub will see
  uint16_t versionMadeBy = 20, versionNeeded = 20;
  uint16_t flags = 0;  // bit 3 here means: a signed descriptor follows the data
  uint16_t method = 0, time = 0, date = 0;
  uint32_t crc = 0, uncompressedSize = 0;
  uint16_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  std::vector<uint8_t> localExtra, centralExtra;
  std::string comment;
};

class ZipOutput {
 public:
  // Appends an entry whose data, as stored (compressed, and encrypted with its 12-byte
  // header when flag bit 0 is set), is data[0, size). False when the archive would need
  // Zip64 (4 GiB, more than 65534 entries).
  bool Add(const OutputEntry& entry, const uint8_t* data, size_t size, std::string* error);
  // Appends the central directory and the end record and hands over the archive.
  bool Finish(const std::string& comment, std::vector<uint8_t>* zip, std::string* error);

 private:
  std::vector<uint8_t> zip_, central_;
  uint32_t entries_ = 0;
};
