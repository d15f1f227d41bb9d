// What build tells its user about a self-extractor it made: the warnings of the input, the
// entries it recompressed, each entry when verbose, and one summary line at the end.
#pragma once

#include <stdint.h>

#include <string>

#include "builder/sfx/sfx_builder.h"

// "INPUT: WARNING" through Warn (verbosity.h), one a warning.
void ShowWarnings(const std::string& input, const BuildNotes& notes);

// "INPUT: N entries recompressed to Deflate (K bzip2, ...)" when there are any, unless
// quiet; when verbose, "  recompressed from METHOD: NAME" for each of them.
void ShowRecompressed(const std::string& input, const BuildNotes& notes);

// The first of those lines, or "" when nothing was recompressed.
std::string RecompressedLine(const std::string& input, const std::vector<RecompressedEntry>& recompressed);

// "  NAME: SIZE bytes, stored|deflated to SIZE[, encrypted]" per entry, when verbose; the
// names as meant (their Unicode Path field), control characters escaped.
void ShowEntries(const ZipArchive& archive);

// "OUT: N entries, IN bytes in, OUT bytes out (R%), S s": the entries' sizes together, the
// size of what was written, their ratio and the seconds the build took.
std::string SummaryLine(const std::string& output, const ZipArchive& archive, uint64_t bytesOut, double seconds);
