// The blocks the stored streams are inflated into. One list for the stub, which
// allocates them, and for the generator, which makes sure the streams fit them.
#pragma once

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
