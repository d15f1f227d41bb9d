// The PE checksum, as CheckSumMappedFile computes it: the sum of all words, from which the
// two words of the CheckSum field are taken out again by one's-complement subtraction.
#include "builder/pe_checksum.h"

namespace {
const size_t kNewHeaderField = 60;
const size_t kCheckSumFromSignature = 24 + 64;  // signature and file header, then 64 into the optional header

uint32_t Read32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Format note: the sum folds its carry back after every word, so it never exceeds 16 bits
// for long; an odd last byte counts as a word with a zero high byte.
uint32_t SumWords(const std::vector<uint8_t>& file) {
  uint32_t sum = 0;
  for (size_t at = 0; at < file.size(); at += 2) {
    sum += file[at] | (at + 1 < file.size() ? file[at + 1] << 8 : 0);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return (sum & 0xFFFF) + (sum >> 16);
}

// One's-complement subtraction of a word from the 16-bit sum, borrowing around the end.
uint32_t SubtractWord(uint32_t sum, uint32_t word) {
  if ((sum & 0xFFFF) >= word) return sum - word;
  return (((sum & 0xFFFF) - word) & 0xFFFF) - 1;
}
}  // namespace

bool FindPeChecksumField(const std::vector<uint8_t>& file, size_t* offset) {
  if (file.size() < kNewHeaderField + 4 || file[0] != 'M' || file[1] != 'Z') return false;
  size_t signature = Read32At(file, kNewHeaderField);
  if (signature > file.size() || file.size() - signature < kCheckSumFromSignature + 4) return false;
  if (Read32At(file, signature) != 0x00004550) return false;
  *offset = signature + kCheckSumFromSignature;
  return true;
}

uint32_t ComputePeChecksum(const std::vector<uint8_t>& file, size_t checksumField) {
  const uint32_t stored = Read32At(file, checksumField);
  uint32_t sum = SumWords(file);
  sum = SubtractWord(sum, stored & 0xFFFF);
  sum = SubtractWord(sum, stored >> 16);
  return (sum & 0xFFFF) + static_cast<uint32_t>(file.size());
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
