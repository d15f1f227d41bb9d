// The PE checksum of the whole file, as CheckSumMappedFile sums it: a 16-bit
// one's-complement sum of the file's little-endian words, from which the CheckSum
// field's two words are taken out again, plus the file's length. The file is read once,
// in blocks of even length.
#include "image/whole_file_check.h"

#include "format/le_fields.h"
#include "image/self_check.h"

namespace {
// 64 KiB blocks: 32,768 words of at most 0xFFFF sum to less than 2^31, so a block's sum
// is folded once, at its end.
const UINT kBlockSize = 1u << kWholeFileBlockShift;
const DWORD kPeSignature = 0x00004550;

DWORD Fold(DWORD sum) {
  sum = (sum & 0xFFFF) + (sum >> 16);
  return (sum & 0xFFFF) + (sum >> 16);
}

// Format note: an odd last byte counts as a word whose high byte is zero.
DWORD SumBlock(DWORD sum, const BYTE* bytes, UINT size) {
  UINT at = 0;
  for (; at + 1 < size; at += 2) sum += static_cast<DWORD>(bytes[at] | bytes[at + 1] << 8);
  if (at < size) sum += bytes[at];
  return Fold(sum);
}

// One's-complement subtraction of a word from the 16-bit sum, borrowing around the end.
DWORD SubtractWord(DWORD sum, DWORD word) {
  if (sum >= word) return sum - word;
  return ((sum - word) & 0xFFFF) - 1;
}

// Whether the first block holds PE headers where its DOS header says; the CheckSum
// field's value in *stored.
bool FindChecksumField(const BYTE* block, UINT size, DWORD* stored) {
  if (size < kNewHeaderOffsetField + 4) return false;
  DWORD signature = Read32(block + kNewHeaderOffsetField);
  if (signature >= size || size - signature < kPeChecksumField + 4 || Read32(block + signature) != kPeSignature)
    return false;
  *stored = Read32(block + signature + kPeChecksumField);
  return true;
}
}  // namespace

bool WholeFileChecksumHolds(HFILE file, CheckProgress progress) {
  const UINT kReadError = static_cast<UINT>(HFILE_ERROR);
  BYTE* block = static_cast<BYTE*>(GlobalAlloc(GPTR, kBlockSize));
  if (!block) return false;
  // length is the file's length modulo 2^32, as the checksum adds it.
  DWORD stored = 0, sum = 0, length = 0, blocks = 0;
  UINT got = _llseek(file, 0, FILE_BEGIN) == 0 ? _lread(file, block, kBlockSize) : kReadError;
  bool holds = got != kReadError && FindChecksumField(block, got, &stored);
  if (holds && stored != 0) {
    while (got != kReadError && got > 0) {
      sum = SumBlock(sum, block, got);
      length += got;
      if (progress) progress(++blocks);
      if (got < kBlockSize) break;
      got = _lread(file, block, kBlockSize);
    }
    sum = SubtractWord(SubtractWord(sum, stored & 0xFFFF), stored >> 16);
    holds = got != kReadError && sum + length == stored;
  }
  GlobalFree(block);
  return holds;
}
