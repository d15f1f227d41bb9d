// The platform's cryptography for AES entries: PBKDF2-HMAC-SHA1, the AES block cipher
// and HMAC-SHA1. Windows: the CNG functions of bcrypt.dll (control/crypto_module.cc);
// host: OpenSSL's libcrypto (platform/host/host_crypto.cc). One key and one MAC at a time.
#pragma once

#include <stdint.h>

// Makes the functions below usable; false when the system lacks one of them.
bool LoadCrypto();

// PBKDF2-HMAC-SHA1 with kAesIterations rounds: length bytes into out.
bool DeriveKeyBytes(const uint8_t* password, uint32_t passwordLength, const uint8_t* salt, uint32_t saltLength,
                    uint8_t* out, uint32_t length);

// The AES key (16, 24 or 32 bytes) that EncryptAesBlocks uses until the next call.
bool SetAesKey(const uint8_t* key, uint32_t length);
// Enciphers whole 16-byte blocks in place, each on its own (ECB).
void EncryptAesBlocks(uint8_t* blocks, uint32_t length);

// HMAC-SHA1: a new MAC under key, data added, the 20-byte result.
bool StartMac(const uint8_t* key, uint32_t length);
void AddToMac(const uint8_t* data, uint32_t length);
void FinishMac(uint8_t digest[20]);
