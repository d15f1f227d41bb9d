// CRC-32 of ZIP, ISO 3309 and ITU-T V.42: table-driven, one lookup per byte.
#include "decode/crc32.h"

uint32_t CrcTable[256];
uint32_t RunningCrc;

// Entry i is the register after shifting the byte i through a zero register.
uint32_t CrcTableEntry(uint32_t byte) {
  uint32_t c = byte;
  for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  return c;
}

void BuildCrcTable() {
  for (uint32_t i = 0; i < 256; ++i) CrcTable[i] = CrcTableEntry(i);
}

void CrcUpdate(const uint8_t* data, uint32_t length) {
  uint32_t r = RunningCrc;
  while (length--) r = (r >> 8) ^ CrcTable[(r ^ *data++) & 0xFF];
  RunningCrc = r;
}
