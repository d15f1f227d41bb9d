// The language catalogues the builder can store (generated from tools/catalog), and the
// data they make after the option strings: a directory and one stream per language
// (image/language_catalog.h). English is the stub's own and is never stored.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct StoredLanguage {
  const char* code;         // "de", "pt-BR", "zh-Hant"
  uint16_t languageId;      // the Windows language id
  const char* name;         // in the language itself
  const uint8_t* stream;    // raw Deflate; null for English, stored with every stub
  uint32_t streamLength;
  uint32_t inflatedLength;
  uint32_t crc;             // CRC-32 of the inflated bytes
};

extern const StoredLanguage StoredLanguageTable[];
extern const size_t kStoredLanguageCount;

// What --language stores when it is not given.
const char kDefaultLanguages[] = "all";

// "all", "none" or codes separated by commas, in any case; false with the codes there are
// when one is unknown. English may be named: it is always there.
bool ParseLanguageList(const std::string& list, std::vector<std::string>* codes, std::string* error);
// Every code, comma-separated, for the help text.
std::string LanguageCodes();

// The directory and streams for the codes; nothing for none (or English alone).
std::vector<uint8_t> MakeLanguageData(const std::vector<std::string>& codes);

// The codes of the languages in stored data (from its first byte), each with its stream's
// size: "de (2917 bytes)"; false when the directory is damaged.
bool ListStoredLanguages(const uint8_t* data, size_t size, std::vector<std::string>* languages);
