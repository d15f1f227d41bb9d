// The stub's catalogue streams, read from its own file: the builder stores them right
// after the image, where SfxHeader.catalogOffset points, so that the program's texts and
// dialog templates take no room in its code. Read before any disk of a set is asked for.
// A stub no builder has completed has none stored: it has one text of its own, which
// answers every question, and which is all such a stub has to say.
#include "control/messages.h"
#include "control/startup_state.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"

namespace {
#define INCOMPLETE_TEXT "This is an incomplete self-extractor;\nplease re-create the file and try again."
const WORD kIncompleteLength = sizeof INCOMPLETE_TEXT;

// The text as a raw Deflate stream of one final stored block.
#pragma pack(push, 1)
struct StoredBlock {
  BYTE header;
  WORD length;
  WORD inverse;
  char text[kIncompleteLength];
};
#pragma pack(pop)
const StoredBlock kIncompleteStream = {1, kIncompleteLength, static_cast<WORD>(~kIncompleteLength), INCOMPLETE_TEXT};
uint32_t IncompleteOffsets[kCatalogOffsetCount];  // every text at 0; the template's place after it

void UseIncompleteText() {
  IncompleteOffsets[MsgMainDialogTemplate] = kIncompleteLength;
  CatalogStreams.texts = reinterpret_cast<const uint8_t*>(&kIncompleteStream);
  CatalogStreams.textsLength = sizeof kIncompleteStream;
  CatalogStreams.textAreaLength = kIncompleteLength;
  CatalogStreams.offsets = IncompleteOffsets;
}
}  // namespace

bool FindCatalogStreams() {
  if (!SfxHeader.complete) {
    UseIncompleteText();
    return true;
  }
  DWORD at = SfxHeader.catalogOffset;
  DWORD head[3];
  if (at == 0 || at >= SfxHeader.archiveStart ||
      _llseek(ArchiveFile, static_cast<LONG>(at), FILE_BEGIN) != static_cast<LONG>(at) ||
      _lread(ArchiveFile, head, sizeof head) != sizeof head || head[0] > kLongestCatalogStream ||
      head[1] > kLongestCatalogStream)
    return false;
  DWORD length = kStoredCatalogHeadSize + head[0] + head[1];
  if (length > SfxHeader.archiveStart - at) return false;
  BYTE* stored = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, length));
  if (!stored) ShowFatal(NotEnoughMemoryText);
  CatalogStreams.stored = stored;
  if (_llseek(ArchiveFile, static_cast<LONG>(at), FILE_BEGIN) != static_cast<LONG>(at) ||
      _lread(ArchiveFile, stored, length) != length)
    return false;
  const uint32_t* words = reinterpret_cast<const uint32_t*>(stored);
  CatalogStreams.texts = stored + kStoredCatalogHeadSize;
  CatalogStreams.textsLength = words[0];
  CatalogStreams.dialogs = CatalogStreams.texts + words[0];
  CatalogStreams.dialogsLength = words[1];
  CatalogStreams.textAreaLength = words[2];
  CatalogStreams.offsets = words + 3;
  return true;
}
