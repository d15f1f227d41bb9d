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


void LoadMessageCatalog() {
  BYTE* block = static_cast<BYTE*>(LocalAlloc(LPTR, kCatalogBlockSize));
  if (!block) ShowHeaderCorrupt();
  block[kCatalogGuardIndex] = 0xDE;
  block[kCatalogGuardIndex + 1] = 0xAD;

  InputCount = kCatalogStream1Length;
  InputCursor = CatalogStream1;
  OutputCursor = block;
  OutputEnd = block + kCatalogGuardIndex;
  MemoryMode = true;
  Inflate();
  MemoryMode = false;
  OutputEnd = nullptr;
  InputCursor = nullptr;
  if (block[kCatalogGuardIndex] != 0xDE || block[kCatalogGuardIndex + 1] != 0xAD) {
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
