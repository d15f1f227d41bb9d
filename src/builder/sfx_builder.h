// Putting a self-extractor together: the embedded stub, the option strings, the archive
// with its directory offsets moved by the archive's start, the header fields, and last
// the image checksum.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/sfx_options.h"

// The largest self-extractor the stub can seek through (its offsets are signed 32-bit).
const uint64_t kLargestSelfExtractor = 0x7FFFFFFF;

// Any ordinary ZIP archive is taken: one the stub cannot walk as it is is rewritten
// without recompressing (zip_rewrite.h), then refused with a reason if still unfit.
bool BuildSelfExtractor(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& zip, SfxOptions options,
                        std::vector<uint8_t>* out, std::string* error);
