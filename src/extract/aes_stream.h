// AES in counter mode as AES entries use it: keys and the password check value from the
// password and salt (PBKDF2), a little-endian 128-bit block counter from 1, the keystream
// XORed over the data. Enciphering and deciphering are the same step.
#pragma once

#include <stdint.h>

// Keystream made ahead: at most one refill's worth.
const uint32_t kAesStreamCapacity = 2048;
const uint32_t kAesBlockSize = 16;

struct AesStreamRecord {
  uint32_t counter[4];             // the next block's counter, low word first; set by StartAesStream
  uint32_t used;                   // bytes of stream already XORed
  uint32_t made;                   // bytes of stream made
  uint8_t stream[kAesStreamCapacity];
};

// The one stream in use. Owner: StartAesStream resets it, ApplyAesKeystream advances it.
extern AesStreamRecord AesStream;

// Strength 1, 2, 3: keys of 16, 24, 32 bytes and salts of half that.
inline uint32_t AesKeyLength(uint8_t strength) { return 8 + 8 * static_cast<uint32_t>(strength); }
inline uint32_t AesSaltLength(uint8_t strength) { return 4 + 4 * static_cast<uint32_t>(strength); }

// Derives the encryption key, the MAC key and the check value from password and salt;
// sets the cipher, starts the MAC and the counter. False when the platform fails.
bool StartAesStream(const uint8_t* password, uint32_t passwordLength, uint8_t strength, const uint8_t* salt,
                    uint8_t check[2]);

// XORs the next count bytes of keystream over data.
void ApplyAesKeystream(uint8_t* data, uint32_t count);
