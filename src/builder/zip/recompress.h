// Entries in compression methods the stub does not decode, rewritten as entries it does:
// decrypted with the build's password when encrypted, decoded (method_decode.h), held to
// their recorded size and CRC, packed as a folder's files are (Deflate at the level
// chosen, stored when that is not smaller), and encrypted again in their own kind.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/zip/zip_archive.h"
#include "builder/zip/zip_input_options.h"
#include "builder/zip/zip_output.h"

struct RecompressedEntry {
  std::string name;  // as meant, in UTF-8
  uint16_t method;   // the method it had (under AES, the real one)
};

// Whether a rewrite recompresses the entry: its method, or its real method under AES, is
// one method_decode.h decodes, and it has no strong encryption.
bool IsRecompressed(const ZipEntry& entry);

// The entry's real method: under AES the one its block names.
uint16_t RealMethod(const ZipEntry& entry);

// False with a message naming the entry when it is to be recompressed but cannot be: it
// is encrypted and no password is given, or its AES block or framing is damaged.
bool CheckEntryCanBeRecompressed(const ZipEntry& entry, const ZipInputOptions& input, std::string* error);

// Recompresses the entry whose data lies in zip. *out, as the rewrite made it for the
// entry (name, time, attributes, comment and extra fields kept), gets the new method,
// CRC, flags and AES block; *stored the data as stored. codePage is the names' choice
// (stub_texts.h): the traditional cipher takes the password in its texts' code page, AES
// in UTF-8, as the folder zipper encrypts. False with a message naming the entry when the
// password does not open it or its data is damaged, expands past its recorded size, comes
// short of it or fails its CRC.
bool RecompressEntry(const std::vector<uint8_t>& zip, const ZipEntry& entry, const ZipInputOptions& input,
                     int codePage, OutputEntry* out, std::vector<uint8_t>* stored, std::string* error);
