// The message catalogue and the small dialogs' templates as the builder stores them after
// the stub, defined in catalog_data.cc, which tools/catalog generates at build time. The streams are raw Deflate; offsets count
// from the start of stream 1's inflated block, whose text area ends where MessageId 52 begins.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "image/catalog_sizes.h"

extern const uint32_t CatalogOffsets[kCatalogOffsetCount];

// The texts of MessageId 0..51, each zero-terminated, then the main dialog template
// (MessageId 52) followed by 8 zero bytes.
extern const uint8_t CatalogStream1[];
extern const uint32_t kCatalogStream1Length;
extern const uint32_t kCatalogInflatedLength;
extern const uint32_t kCatalogTextAreaLength;  // the offset of MessageId 52

// The password dialog's template, zero bytes up to kOverwriteTemplateOffset, then the
// overwrite question's template followed by 8 zero bytes (image/catalog_sizes.h).
extern const uint8_t PasswordStream[];
extern const uint32_t kPasswordStreamLength;
extern const uint32_t kPasswordInflatedLength;
