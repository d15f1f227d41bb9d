// Little-endian fields, as ZIP and PE store them: the one reader and writer of both the
// self-extractor and the builder. Byte by byte, so any alignment and any host order work.
#ifndef TARVEX_FORMAT_LE_FIELDS_H
#define TARVEX_FORMAT_LE_FIELDS_H

#include <stdint.h>

inline uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline uint64_t Read64(const uint8_t* p) { return Read32(p) | static_cast<uint64_t>(Read32(p + 4)) << 32; }

inline void Write16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

inline void Write32(uint8_t* p, uint32_t value) {
  Write16(p, static_cast<uint16_t>(value));
  Write16(p + 2, static_cast<uint16_t>(value >> 16));
}

inline void Write64(uint8_t* p, uint64_t value) {
  Write32(p, static_cast<uint32_t>(value));
  Write32(p + 4, static_cast<uint32_t>(value >> 32));
}

#endif  // TARVEX_FORMAT_LE_FIELDS_H
