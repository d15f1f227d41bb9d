// CRC-32 of ZIP, ISO 3309 and ITU-T V.42. The byte step is one CrcTable lookup; for
// speed CrcUpdateSliced folds eight bytes per step through sliced tables, in three lanes
// at a time; what is left of a call after its lanes (less than 2,040 bytes, the end of an
// entry) takes the byte step, which saves the stub the code of a fourth fold. The result
// is the byte step's for any data and any chunking. The host folds with libdeflate.
#include "decode/crc32.h"

#ifndef _WIN32
#include <libdeflate.h>
#endif

uint32_t CrcTable[256];
uint32_t RunningCrc;

namespace {
// CrcSlices[k][i]: the register after the byte i and then k + 1 zero bytes.
uint32_t CrcSlices[7][256];

// A run of 3 x kCrcLane bytes is folded as three lanes with registers of their own
// (kept apart, they do not wait on each other); the lanes are then joined through
// CrcLaneShift[k][i], the register after the nibble i << 4k and kCrcLane zero bytes.
// Three lanes fit an output batch of 2048 bytes.
const uint32_t kCrcLane = 680;
uint32_t CrcLaneShift[8][16];

inline uint32_t LoadLittleEndian32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint32_t FoldEight(uint32_t r, const uint8_t* data) {
  uint32_t low = r ^ LoadLittleEndian32(data);
  uint32_t high = LoadLittleEndian32(data + 4);
  return CrcSlices[6][low & 0xFF] ^ CrcSlices[5][(low >> 8) & 0xFF] ^ CrcSlices[4][(low >> 16) & 0xFF] ^
         CrcSlices[3][low >> 24] ^ CrcSlices[2][high & 0xFF] ^ CrcSlices[1][(high >> 8) & 0xFF] ^
         CrcSlices[0][(high >> 16) & 0xFF] ^ CrcTable[high >> 24];
}

// The register r shifted through kCrcLane zero bytes. The step is linear in the register,
// so this is the XOR of its nibbles shifted one by one.
inline uint32_t ShiftThroughLane(uint32_t r) {
  uint32_t shifted = 0;
  for (int k = 0; k < 8; ++k) shifted ^= CrcLaneShift[k][(r >> (4 * k)) & 0xF];
  return shifted;
}
}  // namespace

// Entry i is the register after shifting the byte i through a zero register.
uint32_t CrcTableEntry(uint32_t byte) {
  uint32_t c = byte;
  for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  return c;
}

void BuildCrcTable() {
  for (uint32_t i = 0; i < 256; ++i) CrcTable[i] = CrcTableEntry(i);
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = CrcTable[i];
    for (int k = 0; k < 7; ++k) {
      c = (c >> 8) ^ CrcTable[c & 0xFF];
      CrcSlices[k][i] = c;
    }
  }
  uint32_t shiftedBit[32];
  for (int bit = 0; bit < 32; ++bit) {
    uint32_t c = 1u << bit;
    for (uint32_t n = 0; n < kCrcLane; ++n) c = (c >> 8) ^ CrcTable[c & 0xFF];
    shiftedBit[bit] = c;
  }
  for (int k = 0; k < 8; ++k) {
    for (uint32_t i = 0; i < 16; ++i) {
      uint32_t c = 0;
      for (int bit = 0; bit < 4; ++bit)
        if ((i >> bit) & 1) c ^= shiftedBit[4 * k + bit];
      CrcLaneShift[k][i] = c;
    }
  }
}

namespace {
// Measured in 2048-byte calls on the development machine: the byte step folds 0.42 GB/s,
// one lane of eight-byte steps 2.3 GB/s, three lanes 5.1 GB/s (bench/crc_bench).
inline void FoldSliced(const uint8_t* data, uint32_t length) {
  uint32_t r = RunningCrc;
  for (; length >= 3 * kCrcLane; length -= 3 * kCrcLane, data += 3 * kCrcLane) {
    uint32_t second = 0, third = 0;
    for (uint32_t i = 0; i < kCrcLane; i += 8) {
      r = FoldEight(r, data + i);
      second = FoldEight(second, data + kCrcLane + i);
      third = FoldEight(third, data + 2 * kCrcLane + i);
    }
    r = ShiftThroughLane(ShiftThroughLane(r) ^ second) ^ third;
  }
  while (length--) r = (r >> 8) ^ CrcTable[(r ^ *data++) & 0xFF];
  RunningCrc = r;
}
}  // namespace

#ifdef _WIN32
void CrcUpdate(const uint8_t* data, uint32_t length) { FoldSliced(data, length); }
#else
void CrcUpdateSliced(const uint8_t* data, uint32_t length) { FoldSliced(data, length); }

// The host has no size limit, and libdeflate folds with carry-less multiplication where
// the processor has it: in 2048-byte calls 2.5 to 3 times the sliced tables' rate (13.2
// against 5.3 GB/s, bench/crc_bench). It takes and returns the complemented register and
// answers 0 to a null buffer, so an empty call must leave RunningCrc alone.
void CrcUpdate(const uint8_t* data, uint32_t length) {
  if (length > 0) RunningCrc = ~libdeflate_crc32(~RunningCrc, data, length);
}
#endif
