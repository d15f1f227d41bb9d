// Traditional ZIP decryption: three keys set from the password and advanced with every
// plain byte. An encrypted entry's data starts with a 12-byte header whose last plain
// byte checks the password; the keys then carry on into the entry's data.
#pragma once

#include <stdint.h>

struct DecryptKeysRecord {
  uint32_t key0;
  uint32_t key1;
  uint32_t key2;
};

// Set afresh for every encrypted entry by TestEncryptionHeader, advanced by its refills.
extern DecryptKeysRecord DecryptKeys;

const uint32_t kEncryptionHeaderSize = 12;

void InitKeys(const char* password);
void UpdateKeys(uint8_t c);
// The next keystream byte; the keys are not changed.
uint8_t DecryptByte();
// Decrypts in place, in order, advancing the keys with each plain byte.
void DecryptInPlace(uint8_t* data, uint32_t count);

// Decrypts a copy of the 12 header bytes with keys fresh from password; returns 0 when
// the last plain byte is checkByte, -1 otherwise. The keys are left ready for the entry's
// first data byte.
int TestEncryptionHeader(const uint8_t* header, const char* password, uint8_t checkByte);
