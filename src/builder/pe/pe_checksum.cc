// The PE checksum, as CheckSumMappedFile computes it: the sum of all words, from which the
// two words of the CheckSum field are taken out again by one's-complement subtraction.
#include "builder/pe/pe_checksum.h"

#include "format/le_fields.h"
#include "image/self_check.h"

namespace {

// Format note: the sum folds its carry back after every word, so it never exceeds 16 bits
// for long; an odd last byte counts as a word with a zero high byte.
// Pieces summed one after another must be of even length but for the last.
uint32_t AddWords(uint32_t sum, const uint8_t* bytes, size_t size) {
  for (size_t at = 0; at < size; at += 2) {
    sum += bytes[at] | (at + 1 < size ? bytes[at + 1] << 8 : 0);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return sum;
}

uint32_t SumWords(const std::vector<uint8_t>& file) {
  uint32_t sum = AddWords(0, file.data(), file.size());
  return (sum & 0xFFFF) + (sum >> 16);
}

// One's-complement subtraction of a word from the 16-bit sum, borrowing around the end.
uint32_t SubtractWord(uint32_t sum, uint32_t word) {
  if ((sum & 0xFFFF) >= word) return sum - word;
  return (((sum & 0xFFFF) - word) & 0xFFFF) - 1;
}
}  // namespace

bool FindPeChecksumField(const std::vector<uint8_t>& file, size_t* offset) {
  if (file.size() < kNewHeaderOffsetField + 4 || file[0] != 'M' || file[1] != 'Z') return false;
  size_t signature = Read32(&file[kNewHeaderOffsetField]);
  if (signature > file.size() || file.size() - signature < kPeChecksumField + 4) return false;
  if (Read32(&file[signature]) != 0x00004550) return false;
  *offset = signature + kPeChecksumField;
  return true;
}

uint32_t ComputePeChecksum(const std::vector<uint8_t>& file, size_t checksumField) {
  const uint32_t stored = Read32(&file[checksumField]);
  uint32_t sum = SumWords(file);
  sum = SubtractWord(sum, stored & 0xFFFF);
  sum = SubtractWord(sum, stored >> 16);
  return (sum & 0xFFFF) + static_cast<uint32_t>(file.size());
}

bool ComputeStreamPeChecksum(std::istream& in, uint32_t storedChecksum, uint32_t* checksum) {
  std::vector<uint8_t> block(1 << 20);  // even, so words never straddle two blocks
  uint32_t sum = 0;
  uint64_t length = 0;
  while (in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size())) ||
         in.gcount() > 0) {
    sum = AddWords(sum, block.data(), static_cast<size_t>(in.gcount()));
    length += static_cast<uint64_t>(in.gcount());
  }
  if (in.bad()) return false;
  sum = (sum & 0xFFFF) + (sum >> 16);
  sum = SubtractWord(sum, storedChecksum & 0xFFFF);
  sum = SubtractWord(sum, storedChecksum >> 16);
  *checksum = (sum & 0xFFFF) + static_cast<uint32_t>(length);
  return true;
}

bool SealPeChecksum(std::vector<uint8_t>* file, std::string* error) {
  size_t field = 0;
  if (!FindPeChecksumField(*file, &field)) {
    *error = "the file has no PE headers to hold a checksum";
    return false;
  }
  const uint32_t checksum = ComputePeChecksum(*file, field);
  for (int i = 0; i < 4; ++i) (*file)[field + i] = static_cast<uint8_t>(checksum >> (8 * i));
  return true;
}
