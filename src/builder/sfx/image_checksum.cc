// Header access and the image checksum for the builder, by the same rule as the stub.
#include "builder/sfx/image_checksum.h"

#include <string.h>

#include "decode/crc32.h"
#include "format/le_fields.h"
#include "image/self_check.h"

// Locates the header record by its magic, copies it out of and back into a file buffer by raw
// bytes, and computes the image checksum the stub compares at start-up. SealImageChecksum chains
// these: it takes the first copy of the magic, reads archiveStart and the after-headers flag from
// that header, and checks that the header lies before archiveStart and, with the flag, after the
// end of the PE headers. It then takes the sum over a copy of the bytes before the archive, so the
// fields the rule zeroes stay untouched in the caller's file, and writes it into imageChecksum.
long FindSfxHeader(const std::vector<uint8_t>& file, size_t limit) {
  if (limit > file.size()) limit = file.size();
  return FindMagic(file.data(), static_cast<DWORD>(limit), SfxHeader.magic);
}

SfxHeaderRecord ReadSfxHeader(const std::vector<uint8_t>& file, size_t offset) {
  SfxHeaderRecord header;
  memcpy(&header, file.data() + offset, sizeof header);
  return header;
}

void WriteSfxHeader(std::vector<uint8_t>* file, size_t offset, const SfxHeaderRecord& header) {
  memcpy(file->data() + offset, &header, sizeof header);
}

bool ComputeImageChecksum(const std::vector<uint8_t>& file, size_t headerOffset, uint32_t archiveStart,
                          bool afterHeaders, uint32_t* checksum, std::string* error) {
  if (archiveStart > file.size() || headerOffset + sizeof(SfxHeaderRecord) > archiveStart) {
    *error = "the archive start lies outside the file or before the header";
    return false;
  }
  // The builder also wants the whole header inside the checksummed range.
  if (afterHeaders && file.size() >= kNewHeaderOffsetField + 4 &&
      Read32(file.data() + kNewHeaderOffsetField) + size_t{kPeHeadersLength} > headerOffset) {
    *error = "the PE headers end beyond the header record";
    return false;
  }
  BuildCrcTable();
  DWORD sum = 0;
  std::vector<uint8_t> image(file.begin(), file.begin() + archiveStart);  // the rule zeroes two fields
  const DWORD field = static_cast<DWORD>(headerOffset + offsetof(SfxHeaderRecord, imageChecksum));
  if (!ImageChecksumOf(image.data(), archiveStart, field, afterHeaders, &sum)) {
    *error = "the file has no PE headers";
    return false;
  }
  *checksum = sum;
  return true;
}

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
