// Loading the stored texts: the catalogue stream is inflated in memory mode into a
// guarded block, its text area converted from the OEM to the ANSI character set, and the
// result copied into the process-wide catalogue.
#include "image/message_catalog.h"

#include "decode/inflate.h"
#include "extract/archive_input.h"
#include "extract/output_staging.h"
#include "image/catalog_data.h"
#include "platform/win32.h"
#include "startup/messages.h"

char* MessageCatalog;


bool InflateGuardedBlock(const uint8_t* stream, uint32_t length, uint8_t* block) {
  block[kCatalogGuardIndex] = 0xDE;
  block[kCatalogGuardIndex + 1] = 0xAD;
  InputCount = static_cast<int32_t>(length);
  InputCursor = stream;
  OutputCursor = block;
  // The decoder also stops at the guards rather than write over them; either way, output
  // that reaches them is refused.
  OutputEnd = block + kCatalogGuardIndex;
  MemoryMode = true;
  int result = Inflate();
  MemoryMode = false;
  OutputEnd = nullptr;
  InputCursor = nullptr;
  return result == 0 && block[kCatalogGuardIndex] == 0xDE && block[kCatalogGuardIndex + 1] == 0xAD;
}

void LoadMessageCatalog() {
  uint8_t* block = static_cast<uint8_t*>(LocalAlloc(LPTR, kCatalogBlockSize));
  if (!block) ShowHeaderCorrupt();
  if (!InflateGuardedBlock(CatalogStream1, kCatalogStream1Length, block)) {
    LocalFree(block);
    ShowHeaderCorrupt();
  }

  char* text = reinterpret_cast<char*>(block);
  OemToCharBuffA(text, text, kCatalogTextAreaLength);
  MessageCatalog = static_cast<char*>(GlobalAlloc(GPTR, kCatalogBlockSize));
  if (!MessageCatalog) {
    LocalFree(block);
    ShowHeaderCorrupt();
  }
  for (int i = 0; i < kCatalogBlockSize; ++i) MessageCatalog[i] = text[i];
  LocalFree(block);
}

void FreeMessageCatalog() {
  if (MessageCatalog) GlobalFree(MessageCatalog);
  MessageCatalog = nullptr;
}

const char* MessageText(MessageId id) { return MessageCatalog + CatalogOffsets[id]; }
