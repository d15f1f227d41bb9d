// The traditional ZIP cipher and the test of an encryption header. The keys' CRC steps
// use CrcTable, so BuildCrcTable must have run.
#include "decode/decrypt.h"

#include "decode/crc32.h"

// One key set is shared by all calls: InitKeys presets it and folds in the password,
// DecryptInPlace XORs each byte with DecryptByte and advances the keys, and TestEncryptionHeader
// runs both over a copy of the header.
DecryptKeysRecord DecryptKeys;

namespace {
inline uint32_t CrcStep(uint32_t crc, uint8_t byte) {
  return (crc >> 8) ^ CrcTable[(crc ^ byte) & 0xFF];
}
}  // namespace

void InitKeys(const char* password) {
  DecryptKeys.key0 = 0x12345678;
  DecryptKeys.key1 = 0x23456789;
  DecryptKeys.key2 = 0x34567890;
  for (const char* p = password; *p; ++p) UpdateKeys(static_cast<uint8_t>(*p));
}

void UpdateKeys(uint8_t c) {
  DecryptKeys.key0 = CrcStep(DecryptKeys.key0, c);
  DecryptKeys.key1 = (DecryptKeys.key1 + (DecryptKeys.key0 & 0xFF)) * 0x08088405u + 1;
  DecryptKeys.key2 = CrcStep(DecryptKeys.key2, static_cast<uint8_t>(DecryptKeys.key1 >> 24));
}

uint8_t DecryptByte() {
  uint32_t t = (DecryptKeys.key2 | 2) & 0xFFFF;
  return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
}

void DecryptInPlace(uint8_t* data, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t plain = static_cast<uint8_t>(data[i] ^ DecryptByte());
    data[i] = plain;
    // The keys advance with the plain byte, not the cipher byte, so this must come after the XOR
    // above.
    UpdateKeys(plain);
  }
}

int TestEncryptionHeader(const uint8_t* header, const char* password, uint8_t checkByte) {
  InitKeys(password);
  uint8_t plain[kEncryptionHeaderSize];
  // The copy leaves the caller's header unchanged while the keys still advance through all 12
  // bytes.
  for (uint32_t i = 0; i < kEncryptionHeaderSize; ++i) plain[i] = header[i];
  DecryptInPlace(plain, kEncryptionHeaderSize);
  return plain[kEncryptionHeaderSize - 1] == checkByte ? 0 : -1;
}
