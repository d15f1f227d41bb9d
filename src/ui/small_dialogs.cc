// Where the small dialogs' templates come from.
#include "ui/small_dialogs.h"

#include <string.h>

#include "decode/inflate.h"
#include "image/catalog_sizes.h"
#include "image/language_catalog.h"

void TakeSmallDialogTemplate(BYTE* block, MessageId id, int at) {
  // Without a language catalogue, the whole stored stream is inflated and id and at go unused,
  // since each template already sits at its offset.
  if (!StoredLanguages.block) {
    InflateInMemory(CatalogStreams.dialogs, CatalogStreams.dialogsLength, block, kPasswordBlockSize);
    return;
  }
  // Copies exactly kPasswordBlockSize - at bytes, so the block is filled from at to its end.
  memcpy(block + at, MessageText(id), kPasswordBlockSize - at);
}
