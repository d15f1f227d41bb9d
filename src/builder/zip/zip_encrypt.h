// Traditional ZIP encryption when writing an entry: 12 header bytes, 11 of them from the
// system's random source and the last the check byte, then the data, all enciphered with
// the keys the stub's own decryption uses.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// Fills bytes from the kernel's random source (getrandom, else /dev/urandom).
bool ReadSystemRandom(uint8_t* bytes, size_t count, std::string* error);

// The stored data of an encrypted entry: the header made of randomBytes[0..10] and
// checkByte, then data, enciphered under password. The check byte is the high byte of
// the entry's CRC, or of its DOS time when the entry has a data descriptor.
std::vector<uint8_t> EncryptEntryData(const std::string& password, const uint8_t randomBytes[11], uint8_t checkByte,
                                      const uint8_t* data, size_t size);

// The same with fresh random bytes; false when the random source fails.
bool EncryptEntry(const std::string& password, uint8_t checkByte, const std::vector<uint8_t>& data,
                  std::vector<uint8_t>* encrypted, std::string* error);
