// Choosing languages by code and laying out their directory. The directory's fields are
// the ones the stub's loader checks; the streams come in the order the codes were given.
#include "builder/sfx/stored_languages.h"

#include <string.h>
#include <strings.h>

#include "image/language_catalog.h"

namespace {
// A case-insensitive linear search of the table, so "DE" finds "de"; null when no code matches.
const StoredLanguage* FindLanguage(const std::string& code) {
  for (size_t i = 0; i < kStoredLanguageCount; ++i)
    if (!strcasecmp(StoredLanguageTable[i].code, code.c_str())) return &StoredLanguageTable[i];
  return nullptr;
}

// Appends the low width bytes of value, lowest first: 0x1234 with width 2 gives 0x34, 0x12.
void Put(std::vector<uint8_t>* bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads back the 32-bit value Put writes; the top byte is widened to uint32_t before its shift by
// 24.
uint32_t Get(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }
}  // namespace

std::string LanguageCodes() {
  std::string codes;
  for (size_t i = 0; i < kStoredLanguageCount; ++i) codes += std::string(i ? "," : "") + StoredLanguageTable[i].code;
  return codes;
}

// Only a whole list of "none" or "all" is special; otherwise each comma-separated piece must match
// a table code, and the table's own spelling is kept, so "DE,de" yields one "de". On failure,
// codes keeps those accepted before the bad one.
bool ParseLanguageList(const std::string& list, std::vector<std::string>* codes, std::string* error) {
  codes->clear();
  if (!strcasecmp(list.c_str(), "none")) return true;
  if (!strcasecmp(list.c_str(), "all")) {
    for (size_t i = 0; i < kStoredLanguageCount; ++i) codes->push_back(StoredLanguageTable[i].code);
    return true;
  }
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string code = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const StoredLanguage* language = FindLanguage(code);
    if (!language) {
      *error = "--language takes all, none or codes separated by commas from " + LanguageCodes() + "; not \"" +
               code + "\"";
      return false;
    }
    bool given = false;
    for (const std::string& known : *codes) given = given || known == language->code;
    if (!given) codes->push_back(language->code);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Unknown codes and languages without a stream, English among them, are dropped, and the result is
// empty when none remain. Each entry holds the code zero-padded to 8 bytes, the language id, two
// zero bytes, then the stream's offset from the data's start, its length, inflated length and CRC.
std::vector<uint8_t> MakeLanguageData(const std::vector<std::string>& codes) {
  std::vector<const StoredLanguage*> stored;
  for (const std::string& code : codes) {
    const StoredLanguage* language = FindLanguage(code);
    if (language && language->stream) stored.push_back(language);
  }
  std::vector<uint8_t> data;
  if (stored.empty()) return data;
  Put(&data, kLanguageMagic, 4);
  Put(&data, static_cast<uint32_t>(stored.size()), 4);
  // The streams follow the directory in code order: the first starts after the 8-byte head and one
  // kLanguageEntrySize per entry, and each later one starts after the previous stream.
  uint32_t at = static_cast<uint32_t>(8 + stored.size() * kLanguageEntrySize);
  for (const StoredLanguage* language : stored) {
    char code[8] = {};
    strncpy(code, language->code, sizeof code);
    data.insert(data.end(), code, code + sizeof code);
    Put(&data, language->languageId, 2);
    Put(&data, 0, 2);
    Put(&data, at, 4);
    Put(&data, language->streamLength, 4);
    Put(&data, language->inflatedLength, 4);
    Put(&data, language->crc, 4);
    at += language->streamLength;
  }
  for (const StoredLanguage* language : stored)
    data.insert(data.end(), language->stream, language->stream + language->streamLength);
  return data;
}

// The count is bounded before it sizes the directory, and each stream must lie inside size; the
// test is written as size - at so that at + length cannot overflow.
bool ListStoredLanguages(const uint8_t* data, size_t size, std::vector<std::string>* languages) {
  languages->clear();
  if (size < 8 || Get(data) != kLanguageMagic) return false;
  uint32_t count = Get(data + 4);
  if (count > kLongestLanguageCount || 8 + count * kLanguageEntrySize > size) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + 8 + i * kLanguageEntrySize;
    std::string code(reinterpret_cast<const char*>(entry), strnlen(reinterpret_cast<const char*>(entry), 8));
    uint32_t at = Get(entry + 12), length = Get(entry + 16);
    if (at > size || length > size - at) return false;
    languages->push_back(code + " (" + std::to_string(length) + " bytes)");
  }
  return true;
}
