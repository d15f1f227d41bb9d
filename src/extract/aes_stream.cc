// The keystream of an AES entry, made a refill ahead through the platform's block cipher.
// The counter only moves forward: no keystream byte is ever used twice.
#include "extract/aes_stream.h"

#include <string.h>

#include "platform/crypto.h"

AesStreamRecord AesStream;

namespace {
const uint32_t kLongestKey = 32;

// Format note: the counter is a little-endian 128-bit number, unlike the big-endian
// counters of NIST's counter mode; both platforms are little-endian, so its words in
// memory are its bytes in order.
void AdvanceCounter() {
  for (uint32_t i = 0; i < 4 && ++AesStream.counter[i] == 0; ++i) {
  }
}

// Enough keystream for count bytes, whole blocks, at most the stream's capacity.
void MakeKeystream(uint32_t count) {
  uint32_t length = (count + kAesBlockSize - 1) & ~(kAesBlockSize - 1);
  if (length > kAesStreamCapacity) length = kAesStreamCapacity;
  for (uint32_t at = 0; at < length; at += kAesBlockSize) {
    memcpy(AesStream.stream + at, AesStream.counter, kAesBlockSize);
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
  AesStream = AesStreamRecord();
  AesStream.counter[0] = 1;
  return SetAesKey(keys, keyLength) && StartMac(keys + keyLength, keyLength);
}

// Whole runs of made keystream at a time, which the host's compiler vectorises:
// extract_bench --aes --no-small (172 MB in 24 files), AES-256 against none, went from
// 1.75 times as slow, byte by byte, to 1.28.
void ApplyAesKeystream(uint8_t* data, uint32_t count) {
  while (count > 0) {
    if (AesStream.used == AesStream.made) MakeKeystream(count);
    uint32_t run = AesStream.made - AesStream.used;
    if (run > count) run = count;
    const uint8_t* stream = AesStream.stream + AesStream.used;
    for (uint32_t i = 0; i < run; ++i) data[i] ^= stream[i];
    AesStream.used += run;
    data += run;
    count -= run;
  }
}
