// Header access and the image checksum for the builder, by the same rule as the stub.
#include "builder/image_checksum.h"

#include <string.h>

#include "decode/crc32.h"
#include "image/self_check.h"

// Scans byte by byte for the first occurrence of the magic and returns its offset, or -1. The
// whole magic must end at or before `limit`, which is first clamped to the file size. For example,
// with a limit of 100 and a magic of 8 bytes the last start tried is 92. A file shorter than the
// magic gives -1 without any comparison.
long FindSfxHeader(const std::vector<uint8_t>& file, size_t limit) {
  if (limit > file.size()) limit = file.size();
  for (size_t p = 0; p + kSfxMagicLength <= limit; ++p)
    if (memcmp(file.data() + p, SfxHeader.magic, kSfxMagicLength) == 0) return static_cast<long>(p);
  return -1;
}

// Copies the record's raw bytes as they lie in the file. The caller must make sure that offset
// plus sizeof(SfxHeaderRecord) lies within the file.
SfxHeaderRecord ReadSfxHeader(const std::vector<uint8_t>& file, size_t offset) {
  SfxHeaderRecord header;
  memcpy(&header, file.data() + offset, sizeof header);
  return header;
}

// Overwrites the record's bytes in place, so the same bounds rule holds as for ReadSfxHeader.
void WriteSfxHeader(std::vector<uint8_t>* file, size_t offset, const SfxHeaderRecord& header) {
  memcpy(file->data() + offset, &header, sizeof header);
}

bool ComputeImageChecksum(const std::vector<uint8_t>& file, size_t headerOffset, uint32_t archiveStart,
                          bool afterHeaders, uint32_t* checksum, std::string* error) {
  // Both checks make the later length `archiveStart - checksumField - 4` non-negative: the whole
  // record, and with it the checksum field, must end at or before the archive start.
  if (archiveStart > file.size() || headerOffset + sizeof(SfxHeaderRecord) > archiveStart) {
    *error = "the archive start lies outside the file or before the header";
    return false;
  }
  size_t start = 0;
  if (afterHeaders) {
    if (file.size() < kNewHeaderOffsetField + 4) {
      *error = "the file has no PE headers";
      return false;
    }
    const uint8_t* field = file.data() + kNewHeaderOffsetField;
    // Reads the 32-bit little-endian offset of the PE headers and adds kPeHeadersLength to it. The
    // top byte is widened to uint32_t before the shift so that it cannot land in the sign bit of
    // an int. For example, bytes 80 00 00 00 give 0x80 + kPeHeadersLength.
    start = (field[0] | field[1] << 8 | field[2] << 16 | static_cast<uint32_t>(field[3]) << 24) +
            size_t{kPeHeadersLength};
    if (start > headerOffset) {
      *error = "the PE headers end beyond the header record";
      return false;
    }
  }
  const size_t checksumField = headerOffset + offsetof(SfxHeaderRecord, imageChecksum);
  static const uint8_t zeros[4] = {0, 0, 0, 0};
  // The CRC runs in shared state, so RunningCrc is reset to all ones before each computation, and
  // the table is built before the first update.
  BuildCrcTable();
  RunningCrc = 0xFFFFFFFF;
  CrcUpdate(file.data() + start, static_cast<uint32_t>(checksumField - start));
  // The stored checksum field counts as four zero bytes, so a value written there later does not
  // change the checksum that covers it.
  CrcUpdate(zeros, 4);
  CrcUpdate(file.data() + checksumField + 4, static_cast<uint32_t>(archiveStart - checksumField - 4));
  *checksum = ~RunningCrc;
  return true;
}

// Writing the checksum after computing it keeps the result consistent, because the field itself is
// hashed as zeros; a second seal of the same file gives the same value.
bool SealImageChecksum(std::vector<uint8_t>* file, std::string* error) {
  long headerOffset = FindSfxHeader(*file, file->size());
  if (headerOffset < 0) {
    *error = "no header record in the file";
    return false;
  }
  SfxHeaderRecord header = ReadSfxHeader(*file, headerOffset);
  uint32_t checksum = 0;
  if (!ComputeImageChecksum(*file, headerOffset, header.archiveStart,
                            (header.flags & FlagChecksumAfterHeaders) != 0, &checksum, error))
    return false;
  header.imageChecksum = checksum;
  WriteSfxHeader(file, headerOffset, header);
  return true;
}
