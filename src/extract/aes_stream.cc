// The keystream of an AES entry, made a refill ahead through the platform's block cipher.
// The counter only moves forward: no keystream byte is ever used twice.
#include "extract/aes_stream.h"

#include "platform/crypto.h"

AesStreamRecord AesStream;

namespace {
const uint32_t kLongestKey = 32;

// Format note: the counter is little-endian, unlike the big-endian counters of NIST CTR.
void AdvanceCounter() {
  for (uint32_t i = 0; i < kAesBlockSize && ++AesStream.counter[i] == 0; ++i) {
  }
}

// Enough keystream for count bytes, whole blocks, at most the stream's capacity.
void MakeKeystream(uint32_t count) {
  uint32_t length = (count + kAesBlockSize - 1) & ~(kAesBlockSize - 1);
  if (length > kAesStreamCapacity) length = kAesStreamCapacity;
  for (uint32_t at = 0; at < length; at += kAesBlockSize) {
    for (uint32_t i = 0; i < kAesBlockSize; ++i) AesStream.stream[at + i] = AesStream.counter[i];
    AdvanceCounter();
  }
  EncryptAesBlocks(AesStream.stream, length);
  AesStream.used = 0;
  AesStream.made = length;
}
}  // namespace

bool StartAesStream(const uint8_t* password, uint32_t passwordLength, uint8_t strength, const uint8_t* salt,
                    uint8_t check[2]) {
  // Format note: one derivation gives the AES key, then the MAC key, then the check value.
  uint8_t keys[2 * kLongestKey + 2];
  uint32_t keyLength = AesKeyLength(strength);
  if (!DeriveKeyBytes(password, passwordLength, salt, AesSaltLength(strength), keys, 2 * keyLength + 2)) return false;
  check[0] = keys[2 * keyLength];
  check[1] = keys[2 * keyLength + 1];
  for (uint32_t i = 0; i < kAesBlockSize; ++i) AesStream.counter[i] = i == 0;
  AesStream.used = AesStream.made = 0;
  return SetAesKey(keys, keyLength) && StartMac(keys + keyLength, keyLength);
}

void ApplyAesKeystream(uint8_t* data, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (AesStream.used == AesStream.made) MakeKeystream(count - i);
    data[i] ^= AesStream.stream[AesStream.used++];
  }
}
