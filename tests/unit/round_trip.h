// A ZIP archive made into a self-extractor by the builder library and extracted again
// through the stub's own start-up checks and walk (the builder's host session), on a
// host whose ANSI code page is the one the options store texts in.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/sfx/sfx_options.h"
#include "unit/tree_files.h"

struct RoundTrip {
  std::string error;  // the build's refusal, the start-up report or the run's error box
  int code = -1;      // the run's result code; -1 when it did not run
  Tree tree;          // what the run wrote below its unzip folder
};

RoundTrip BuildAndExtract(const std::vector<uint8_t>& zip, const std::string& password = "",
                          const SfxOptions& options = SfxOptions());
