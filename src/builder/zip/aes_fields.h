// The AES extra block (0x9901) of an entry, read and written, and the builder's check of
// an AES entry: the facts the stub relies on before it reads a byte of the entry's data.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/zip/zip_archive.h"

struct AesFields {
  uint16_t version = 0;  // 1 AE-1, 2 AE-2
  std::string vendor;    // "AE"
  uint8_t strength = 0;  // 1..3: AES-128, -192, -256
  uint16_t method = 0;   // the real compression method
};

// The first AES block of the extra field; false when there is none of 7 bytes.
bool ReadAesBlock(const std::vector<uint8_t>& extra, AesFields* fields);
// The block, header included, as it is appended to an extra field.
std::vector<uint8_t> AesBlock(const AesFields& fields);

// An entry of method 99, whatever its real method: encrypted, its local AES block well
// formed, data long enough for salt, check value and authentication code.
bool CheckAesFraming(const ZipEntry& entry, std::string* error);

// The same, and a real method the stub decodes.
bool CheckAesEntry(const ZipEntry& entry, std::string* error);
