// Names as they are, flagged UTF-8, or in the chosen code page (code_page.h); texts in
// the code page. A code-page name that is not plain ASCII also gets a Unicode Path field (0x7075: version 1, the CRC-32 of the stored name, the
// UTF-8 name), which other unzip programs read to show the name as meant.
#include "builder/zip/stub_texts.h"

#include <libdeflate.h>

#include "builder/base/code_page.h"
#include "builder/zip/entry_attributes.h"
#include "builder/zip/entry_names.h"

namespace {

void Put16(std::vector<uint8_t>* out, size_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

std::vector<uint8_t> UnicodePathBlock(const std::string& meant, const std::string& stored) {
  std::vector<uint8_t> block;
  Put16(&block, kUnicodePathExtraId);
  Put16(&block, 5 + meant.size());
  block.push_back(1);
  uint32_t crc = static_cast<uint32_t>(libdeflate_crc32(0, stored.data(), stored.size()));
  for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  block.insert(block.end(), meant.begin(), meant.end());
  return block;
}
}  // namespace

bool StoreName(const std::string& meant, int codePage, StoredName* stored, std::string* error) {
  *stored = StoredName();
  if (codePage == kUtf8Names) {
    if (!IsUtf8(meant)) {
      *error = "it is not UTF-8";
      return false;
    }
    stored->bytes = meant;
    stored->flags = kFlagUtf8;
    return true;
  }
  if (!ConvertToCodePage(meant, codePage, &stored->bytes, error)) return false;
  // A name too long for the block is refused later for its length.
  if (!IsAscii(meant) && meant.size() <= 0xFFFF - 5) stored->unicodePath = UnicodePathBlock(meant, stored->bytes);
  return true;
}

uint16_t FlagsForStoredName(uint16_t flags, const StoredName& stored) {
  return static_cast<uint16_t>((flags & ~kFlagUtf8) | stored.flags);
}

uint16_t MadeByForStoredName(uint16_t versionMadeBy, const StoredName& stored) {
  uint8_t host = static_cast<uint8_t>(versionMadeBy >> 8);
  if (!(stored.flags & kFlagUtf8) || (host != kHostDos && host != kHostVfat)) return versionMadeBy;
  return static_cast<uint16_t>(kHostNtfs << 8 | (versionMadeBy & 0xFF));
}

bool StorePassword(const std::string& password, int codePage, std::string* stored, std::string* error) {
  if (IsUtf8(password)) {
    if (!StoreText(password, codePage, "the password", stored, error)) return false;
  } else {
    *stored = password;
  }
  if (stored->size() <= kLongestPassword) return true;
  *error = "the password is " + std::to_string(stored->size()) + " bytes in the texts' code page; the self-extractor's "
           "password box takes at most " + std::to_string(kLongestPassword);
  return false;
}

bool StoreText(const std::string& utf8, int codePage, const std::string& what, std::string* stored,
               std::string* error) {
  if (ConvertToCodePage(utf8, TextCodePage(codePage), stored, error)) return true;
  *error = what + ": " + *error;
  return false;
}
