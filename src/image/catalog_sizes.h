// The blocks the stored streams are inflated into, and how the streams are stored after
// the stub's image. One list for the stub, which allocates the blocks, for the builder,
// which stores the streams, and for the generator, which makes sure they fit.
#pragma once

#include <stdint.h>

const int kCatalogOffsetCount = 54;  // MessageId 0..52, then a zero

// Stored at SfxHeader.catalogOffset, little-endian: u32 stream 1's length, u32 stream 2's
// length, u32 the length of stream 1's text area, u32 offsets[kCatalogOffsetCount], then
// stream 1 and stream 2.
const uint32_t kStoredCatalogHeadSize = 12 + 4 * kCatalogOffsetCount;
const uint32_t kLongestCatalogStream = 8192;

// Stream 1, the texts and the main dialog's template: inflated into a block of this size
// whose last two bytes are guards the stream must not reach. The main dialog runs from a
// copy of the bytes that start at its template.
const int kCatalogBlockSize = 5619;
const int kCatalogGuardIndex = 5617;
const int kMainTemplateCopySize = 1024;
// Stream 2, the small dialogs' templates: the password dialog's at the block's start, the
// overwrite question's at kOverwriteTemplateOffset (each followed by zero bytes).
const int kPasswordBlockSize = 1024;
const int kOverwriteTemplateOffset = 512;
