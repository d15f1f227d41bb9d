// Reading the directory of a ZIP archive held in memory: the end record (with its Zip64
// end record when a locator stands before it), the central directory and each entry's
// local header. Sizes, offsets and counts are held in full, whichever record gave them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "format/zip_format.h"

// Memory: 256 bytes, and on the heap the name twice (central and local), both extra
// fields and the comment wherever they pass what a container holds in place (15 bytes of
// a name): about 320 bytes for an entry of a 19-byte name, 320 MB for 1,000,000 entries.
struct ZipEntry {
  std::string name;
  uint16_t versionMadeBy = 0, versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
  uint32_t crc = 0;
  // A field that holds 0xFFFFFFFF here has its value from the record's Zip64 block.
  uint64_t compressedSize = 0, uncompressedSize = 0;
  uint32_t diskStart = 0;
  uint16_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  uint64_t localHeaderOffset = 0;
  std::vector<uint8_t> centralExtra;
  std::string comment;
  size_t centralRecordOffset = 0;  // where the entry's central record starts in the archive
  // From the local header; its sizes too in full. A local header whose size fields hold
  // 0xFFFFFFFF (localZip64) has a descriptor with 8-byte sizes, when it has one.
  uint16_t localFlags = 0, localMethod = 0, localTime = 0, localDate = 0;
  uint32_t localCrc = 0;
  uint64_t localCompressedSize = 0, localUncompressedSize = 0;
  bool localZip64 = false;
  std::string localName;
  std::vector<uint8_t> localExtra;
  size_t dataOffset = 0;  // first byte of the entry's data
};

struct ZipArchive {
  std::vector<ZipEntry> entries;
  uint32_t diskNumber = 0, centralDisk = 0;
  uint64_t entriesOnDisk = 0, entriesTotal = 0;
  uint64_t centralSize = 0, centralOffset = 0;
  size_t endRecordOffset = 0;  // the ordinary end record
  // The Zip64 end record and its locator, when the archive has them; the directory then
  // ends where the Zip64 end record starts.
  bool zip64 = false;
  size_t zip64EndOffset = 0, zip64LocatorOffset = 0;
  std::string comment;
};

// Format note: a size or offset at or past 0xFFFFFFFF needs its Zip64 field, and a count
// at or past 0xFFFF the Zip64 end record: the largest value of a field is the mark that
// sends a reader to the Zip64 records, so it cannot stand for itself.
inline bool NeedsZip64(uint64_t value) { return value >= 0xFFFFFFFF; }
inline bool CountNeedsZip64(uint64_t count) { return count >= 0xFFFF; }

// Where the central directory's records end when nothing stands between them and the
// end: the Zip64 end record, or the end record itself.
inline size_t DirectoryEnd(const ZipArchive& archive) {
  return archive.zip64 ? archive.zip64EndOffset : archive.endRecordOffset;
}

// Finds the end record as readers do: the last signature whose comment reaches the end
// of the file, else the last one, searched backwards, that fits with bytes after it.
bool FindEndRecord(const std::vector<uint8_t>& zip, size_t* offset);

// The bytes after the end record and its comment; 0 when it ends the file (or is missing).
size_t TrailingBytesLength(const std::vector<uint8_t>& zip);

// Whether an extra field holds a block of that id.
bool HasExtraBlock(const std::vector<uint8_t>& extra, uint16_t id);

// The extra field without the blocks of one id (the same bytes when it has none).
std::vector<uint8_t> ExtraWithoutBlock(const std::vector<uint8_t>& extra, uint16_t id);

// Parses the directory and every entry's local header; false with a reason when the
// bytes are not a ZIP archive this reader understands: not one at all, a part of a split
// archive (named so), Zip64 records that are damaged or disagree with the ordinary ones,
// or records that share local data.
bool ReadZipArchive(const std::vector<uint8_t>& zip, ZipArchive* archive, std::string* error);
