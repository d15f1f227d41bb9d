// Choosing and loading a stored language. Every field is checked before it is used and
// the inflated bytes against their CRC, so a damaged catalogue is never read as texts or
// templates. Its texts go into the ANSI code page when every one fits there; otherwise
// they stay UTF-8, and CatalogCodePage says so.
#include "image/language_catalog.h"

#include "control/shown_text.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/inflate.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"

LanguageRecord StoredLanguages;

namespace {
const WORD kPrimaryLanguageMask = 0x3FF;

// One text's UTF-16 form while the texts are taken.
WCHAR WideText[kMessageBufferSize];

DWORD Field(const BYTE* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<DWORD>(at[3]) << 24; }

// Reads length bytes at offset into a new block; null when they cannot all be had.
BYTE* ReadStored(DWORD offset, DWORD length) {
  BYTE* bytes = static_cast<BYTE*>(LocalAlloc(LPTR, length + 1));
  if (!bytes) return nullptr;
  if (_llseek(ArchiveFile, static_cast<LONG>(offset), FILE_BEGIN) == static_cast<LONG>(offset) &&
      _lread(ArchiveFile, bytes, length) == length)
    return bytes;
  LocalFree(bytes);
  return nullptr;
}

// The directory entry to use, or null.
const BYTE* ChooseEntry(const BYTE* directory, DWORD count, const char* code, WORD userLanguage) {
  const BYTE* samePrimary = nullptr;
  for (DWORD i = 0; i < count; ++i) {
    const BYTE* entry = directory + 8 + i * kLanguageEntrySize;
    char name[9];
    lstrcpynA(name, reinterpret_cast<const char*>(entry), sizeof name);
    WORD id = static_cast<WORD>(entry[8] | entry[9] << 8);
    if (code) {
      if (!lstrcmpiA(name, code)) return entry;
    } else if (id == userLanguage) {
      return entry;
    } else if (!samePrimary && !((id ^ userLanguage) & kPrimaryLanguageMask)) {
      samePrimary = entry;
    }
  }
  return samePrimary;
}

// The inflated catalogue holds together: its CRC, its header and every offset.
bool CatalogueHolds(const BYTE* block, DWORD length, DWORD crc) {
  RunningCrc = 0xFFFFFFFF;
  CrcUpdate(block, length);
  if ((RunningCrc ^ 0xFFFFFFFF) != crc || length < kLanguageHeaderSize + kTemplateCopyRoom) return false;
  DWORD ids = Field(block), textStart = Field(block + 4), textEnd = Field(block + 8);
  DWORD room = length - kTemplateCopyRoom;
  if (ids <= MsgOverwriteTemplate || ids > (room - kLanguageHeaderSize) / 4 || textStart > textEnd || textEnd > room)
    return false;
  for (DWORD id = 0; id < ids; ++id)
    if (Field(block + kLanguageHeaderSize + id * 4) >= room) return false;
  return block[length - 1] == 0;
}

// Every text of the area in the ANSI code page, when all of them fit; else all stay UTF-8.
void TakeTexts(BYTE* block) {
  char* start = reinterpret_cast<char*>(block + Field(block + 4));
  char* end = reinterpret_cast<char*>(block + Field(block + 8));
  for (int converting = 0; converting < 2; ++converting) {
    for (char* text = start; text < end; ) {
      // The ANSI form is never longer than the UTF-8 one, so it takes the text's place.
      int length = lstrlenA(text) + 1;
      char ansi[kMessageBufferSize * 2];
      BOOL lossy = FALSE;
      if (!MultiByteToWideChar(CP_UTF8, 0, text, -1, WideText, kMessageBufferSize)) lossy = TRUE;
      WideCharToMultiByte(CP_ACP, 0, WideText, -1, converting ? text : ansi, converting ? length : sizeof ansi, nullptr,
                          &lossy);
      text += length;
      if (lossy) {
        CatalogCodePage = CP_UTF8;
        return;
      }
    }
  }
}
}  // namespace

int LoadLanguage(const char* code, WORD userLanguage) {
  if (!(SfxHeader.flags & FlagLanguages) || SfxHeader.archiveStart <= StoredLanguages.offset) return LanguageBuiltIn;
  DWORD stored = SfxHeader.archiveStart - StoredLanguages.offset;
  BYTE head[8];
  DWORD count = 0;
  if (stored >= 8 && _llseek(ArchiveFile, static_cast<LONG>(StoredLanguages.offset), FILE_BEGIN) ==
                         static_cast<LONG>(StoredLanguages.offset) &&
      _lread(ArchiveFile, head, 8) == 8)
    count = Field(head + 4);
  if (stored < 8 || Field(head) != kLanguageMagic || count > kLongestLanguageCount ||
      8 + count * kLanguageEntrySize > stored)
    return LanguageDamaged;
  BYTE* directory = ReadStored(StoredLanguages.offset, 8 + count * kLanguageEntrySize);
  if (!directory) return LanguageDamaged;
  const BYTE* entry = ChooseEntry(directory, count, code, userLanguage);
  int result = LanguageBuiltIn;
  if (entry) {
    DWORD at = Field(entry + 12), length = Field(entry + 16), inflated = Field(entry + 20), crc = Field(entry + 24);
    BYTE* stream = nullptr;
    BYTE* block = nullptr;
    result = LanguageDamaged;
    if (at <= stored && length <= stored - at && length <= kLongestLanguageBlock && inflated <= kLongestLanguageBlock &&
        (stream = ReadStored(StoredLanguages.offset + at, length)) != nullptr &&
        (block = static_cast<BYTE*>(LocalAlloc(LPTR, inflated + 1))) != nullptr) {
      uint32_t written = 0;
      if (InflateInMemory(stream, length, block, inflated, &written) == kInflateOk && written == inflated &&
          CatalogueHolds(block, inflated, crc)) {
        TakeTexts(block);
        StoredLanguages.block = block;
        UseMessageTable(reinterpret_cast<char*>(block), reinterpret_cast<const uint32_t*>(block + kLanguageHeaderSize));
        block = nullptr;
        result = LanguageLoaded;
      }
    }
    if (stream) LocalFree(stream);
    if (block) LocalFree(block);
  }
  LocalFree(directory);
  return result;
}

void FreeLanguage() {
  if (StoredLanguages.block) LocalFree(StoredLanguages.block);
  StoredLanguages.block = nullptr;
}
