// One extraction run: the archive is read strictly in file order, record signature after
// record signature, from the first local header to the end record (or, in a spanned set,
// the first central directory record). The central directory is never consulted.
#pragma once

#include <stdint.h>

#pragma pack(push, 1)
// The 26 bytes after a local file header signature: the current entry's, until the next.
struct LocalHeaderRecord {
  uint16_t versionNeeded;
  uint16_t flags;           // bit 0 encrypted, bit 3 data descriptor follows the data
  uint16_t method;          // 0 stored, 8 deflated
  uint16_t time;            // DOS time
  uint16_t date;            // DOS date
  uint32_t crc32;
  uint32_t compressedSize;  // includes an encryption header
  uint32_t uncompressedSize;
  uint16_t nameLength;
  uint16_t extraLength;
};
#pragma pack(pop)
static_assert(sizeof(LocalHeaderRecord) == 26, "a local header holds 26 bytes after its signature");

// Set by ExtractLocalEntry from each local header.
extern LocalHeaderRecord LocalHeader;

// 0 after a complete walk, 1 when the user cancelled at the overwrite question, 2 after
// any other abort. The caller zeroes BytesDone, BytesAtLastUpdate and FileCount first.
int RunExtraction();
void WalkArchive();
void ExtractLocalEntry();
void SkipCentralRecord();
void ReadEndRecord();
