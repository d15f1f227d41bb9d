// Language catalogues a builder stores after the option strings: a directory, then for each
// language one raw Deflate stream of its texts and dialog templates by MessageId. One is
// chosen at start-up and then answers MessageText; a damaged one leaves the English
// catalogue stored with the stub in place, and nothing of it is used.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// Stored form, little-endian, at StoredLanguages.offset up to the archive:
//   "TXLC", a u32 count, then count entries of kLanguageEntrySize bytes: the code (8 bytes,
//   zero-padded: "de", "zh-Hant"), the Windows language id (u16), a u16 zero, then u32s:
//   where the stream starts (from the directory's first byte), its length, its inflated
//   length, and the CRC-32 of the inflated bytes.
// Inflated: u32 id count, u32 start and u32 end of the text area, u32 offsets[id count];
//   the UTF-8 texts, each zero-terminated; the templates; at least kTemplateCopyRoom zero
//   bytes, so that a template copy starting at any id stays inside.
const int kLanguageEntrySize = 28;
const int kLanguageHeaderSize = 12;
const int kLongestLanguageCount = 64;
const uint32_t kLongestLanguageBlock = 65536;
const uint32_t kTemplateCopyRoom = 1024;
const uint32_t kLanguageMagic = 0x434C5854;  // "TXLC" read as a little-endian u32

struct LanguageRecord {
  DWORD offset;  // where the directory would begin; set by ReadInfoBlock
  BYTE* block;   // the chosen catalogue while it answers MessageText, or null
};

extern LanguageRecord StoredLanguages;

enum LanguageChoice { LanguageBuiltIn, LanguageLoaded, LanguageDamaged };

// With FlagLanguages: the language named by code (any case) when given, else the one
// whose id is userLanguage, else the first of its primary language. LanguageBuiltIn when
// none is stored or fits; LanguageDamaged when the one chosen cannot be read whole.
int LoadLanguage(const char* code, WORD userLanguage);
void FreeLanguage();
