// AES encryption when writing an entry: a salt from the system's random source, the
// password check value, the data enciphered by the keystream the stub deciphers with,
// and the first 10 bytes of the HMAC-SHA1 over the enciphered data.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// The kinds of encryption the builder writes: the traditional cipher, or AES of a
// strength (1..3: 128, 192, 256-bit keys). AES-256 unless the builder is told otherwise.
const uint8_t kZipCrypto = 0;
const uint8_t kAes128 = 1;
const uint8_t kAes192 = 2;
const uint8_t kAes256 = 3;

// The stored data of an AES entry of strength 1..3 under password (UTF-8, as other ZIP
// programs take AES passwords), with the given salt (half the key's length).
bool EncryptAesData(const std::string& password, uint8_t strength, const uint8_t* salt, const uint8_t* data,
                    size_t size, std::vector<uint8_t>* out, std::string* error);

// The same with a fresh salt.
bool EncryptAesEntry(const std::string& password, uint8_t strength, const std::vector<uint8_t>& data,
                     std::vector<uint8_t>* out, std::string* error);
