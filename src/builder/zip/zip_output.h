// Writing archives the stub can walk: entries back to back from offset 0, every local
// header with the entry's real sizes and CRC, then the central directory and its end.
// Zip64 fields stand exactly where a value needs them (NeedsZip64, CountNeedsZip64) and
// nowhere else, so an archive within the ordinary limits holds no Zip64 record at all.
// A data descriptor is written only for an entry that keeps flag bit 3, always signed.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/zip/zip_archive.h"

struct OutputEntry {
  std::string name;  // the bytes stored, in the code page the stub will see
  uint16_t versionMadeBy = 20, versionNeeded = 20;  // raised to 45 where a record has Zip64 fields
  uint16_t flags = 0;  // bit 3 here means: a signed descriptor follows the data
  uint16_t method = 0, time = 0, date = 0;
  uint32_t crc = 0;
  uint64_t uncompressedSize = 0;
  uint16_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  // Any Zip64 block in these is left out: the writer puts in its own where needed.
  std::vector<uint8_t> localExtra, centralExtra;
  std::string comment;
};

// The central directory as it is written: one record after another, then its end.
// Memory: the records as bytes, 46 bytes and the name, extra field and comment each.
class ZipDirectory {
 public:
  // Adds the entry's record: its data, compressedSize bytes as stored, follows a local
  // header at localHeaderOffset, counted from the first byte of the file it ends up in.
  bool Add(const OutputEntry& entry, uint64_t compressedSize, uint64_t localHeaderOffset, std::string* error);
  // Appends to *out the records, the Zip64 end record and its locator when the count or
  // the directory's size or offset need them, and the end record; the directory lies at
  // file offset `at` in the file these bytes go to. *endRecordOffset: the end record's.
  bool Finish(const std::string& comment, uint64_t at, std::vector<uint8_t>* out, uint64_t* endRecordOffset,
              std::string* error);

 private:
  std::vector<uint8_t> records_;
  uint64_t count_ = 0;
};

class ZipOutput {
 public:
  // Makes room for an archive of about this many bytes at once, so that a large one is
  // not copied again and again as it grows.
  void Reserve(uint64_t bytes) { zip_.reserve(static_cast<size_t>(bytes)); }
  // Appends an entry whose data, as stored (compressed, and encrypted with its 12-byte
  // header when flag bit 0 is set), is data[0, size).
  bool Add(const OutputEntry& entry, const uint8_t* data, size_t size, std::string* error);
  // Appends the central directory and the end records and hands over the archive.
  bool Finish(const std::string& comment, std::vector<uint8_t>* zip, std::string* error);

 private:
  std::vector<uint8_t> zip_;
  ZipDirectory directory_;
};

// Appends an archive the stub can walk (CheckArchiveForStub) to what *file holds: its
// entries byte for byte, its directory written again with every offset counted from the
// file's first byte, and Zip64 fields where the moved offsets need them. The local
// headers do not depend on where the archive lies, so only the directory changes; within
// the ordinary limits its bytes are the old ones with the offsets moved. *endRecordOffset:
// where the end record lies in *file.
bool AppendMovedArchive(const std::vector<uint8_t>& zip, const ZipArchive& archive, std::vector<uint8_t>* file,
                        uint64_t* endRecordOffset, std::string* error);
