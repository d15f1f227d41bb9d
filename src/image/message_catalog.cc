// Loading the stored texts: the catalogue stream is inflated in memory mode into a
// guarded block, its text area converted from the OEM to the ANSI character set, and the
// result copied into the process-wide catalogue. Stored outside the program's code, the
// streams are held to the block before a text is read: every text starts inside the
// text area, which ends with a zero, and the main dialog's template lies inside the block.
#include "image/message_catalog.h"

#include <string.h>

#include "control/messages.h"
#include "decode/inflate.h"
#include "platform/win32.h"

char* MessageCatalog;
CatalogStreamsRecord CatalogStreams;

namespace {
const char* MessageTexts;
const uint32_t* MessageOffsets;

bool OffsetsFitTheTextArea() {
  uint32_t area = CatalogStreams.textAreaLength;
  if (area == 0 || area + kMainTemplateCopySize > kCatalogBlockSize || CatalogStreams.offsets[MsgMainDialogTemplate] != area)
    return false;
  for (int id = 0; id < MsgMainDialogTemplate; ++id)
    if (CatalogStreams.offsets[id] >= area) return false;
  return true;
}
}  // namespace

void UseMessageTable(const char* texts, const uint32_t* offsets) {
  MessageTexts = texts;
  MessageOffsets = offsets;
}

int InflateGuardedBlock(const uint8_t* stream, uint32_t length, uint8_t* block) {
  block[kCatalogGuardIndex] = 0xDE;
  block[kCatalogGuardIndex + 1] = 0xAD;
  // The decoder also stops at the guards rather than write over them; either way, output
  // that reaches them is refused.
  int result = InflateInMemory(stream, length, block, kCatalogGuardIndex);
  if (result != kInflateOk) return result;
  return block[kCatalogGuardIndex] == 0xDE && block[kCatalogGuardIndex + 1] == 0xAD ? kInflateOk : kInflateBadData;
}

void LoadMessageCatalog() {
  if (!FindCatalogStreams() || !OffsetsFitTheTextArea()) ShowHeaderCorrupt();
  uint8_t* block = static_cast<uint8_t*>(LocalAlloc(LPTR, kCatalogBlockSize));
  if (!block) ShowHeaderCorrupt();
  int result = InflateGuardedBlock(CatalogStreams.texts, CatalogStreams.textsLength, block);
  if (result != kInflateOk || block[CatalogStreams.textAreaLength - 1] != 0) {
    LocalFree(block);
    if (result == kInflateNoMemory) ShowFatal(NotEnoughMemoryText);
    ShowHeaderCorrupt();
  }

  char* text = reinterpret_cast<char*>(block);
  OemToCharBuffA(text, text, CatalogStreams.textAreaLength);
  MessageCatalog = static_cast<char*>(GlobalAlloc(GPTR, kCatalogBlockSize));
  if (!MessageCatalog) {
    LocalFree(block);
    ShowHeaderCorrupt();
  }
  memcpy(MessageCatalog, text, kCatalogBlockSize);
  LocalFree(block);
  UseMessageTable(MessageCatalog, CatalogStreams.offsets);
}

void FreeMessageCatalog() {
  if (MessageCatalog) GlobalFree(MessageCatalog);
  MessageCatalog = nullptr;
  if (CatalogStreams.stored) LocalFree(CatalogStreams.stored);
  CatalogStreams.stored = nullptr;
}

const char* MessageText(MessageId id) { return MessageTexts + MessageOffsets[id]; }
