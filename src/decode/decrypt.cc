// The traditional ZIP cipher and the per-entry password test. The keys' CRC steps use
// CrcTable, so BuildCrcTable must have run.
#include "decode/decrypt.h"

#include "decode/crc32.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "platform/win32.h"

DecryptKeysRecord DecryptKeys;
const char* Password;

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
    UpdateKeys(plain);
  }
}

int TestEncryptionHeader(const uint8_t* header) {
  InitKeys(Password);
  uint8_t plain[kEncryptionHeaderSize];
  for (uint32_t i = 0; i < kEncryptionHeaderSize; ++i) plain[i] = header[i];
  DecryptInPlace(plain, kEncryptionHeaderSize);
  // Format note: writers that stream an entry do not know its CRC before the data, so with
  // a data descriptor the check byte is the high byte of the DOS time instead.
  uint8_t expected = HasDescriptor ? static_cast<uint8_t>(EntryTime >> 8)
                                   : static_cast<uint8_t>(EntryCrc >> 24);
  return plain[kEncryptionHeaderSize - 1] == expected ? 0 : -1;
}

bool CheckPassword() {
  if (!Password) return false;
  uint8_t header[kEncryptionHeaderSize];
  if (_lread(ArchiveFile, header, kEncryptionHeaderSize) != kEncryptionHeaderSize) ReportReadError(14);
  Remaining -= kEncryptionHeaderSize;
  return TestEncryptionHeader(header) == 0;
}
