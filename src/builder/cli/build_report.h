// What build tells its user about a self-extractor it made: the warnings of the input,
// each entry when verbose, and one summary line at the end.
#pragma once

#include <stdint.h>

#include <string>

#include "builder/sfx/sfx_builder.h"

// "INPUT: WARNING" through Warn (verbosity.h), one a warning.
void ShowWarnings(const std::string& input, const BuildNotes& notes);

// "  NAME: SIZE bytes, stored|deflated to SIZE[, encrypted]" per entry, when verbose; the
// names as meant (their Unicode Path field), control characters escaped.
void ShowEntries(const ZipArchive& archive);

// "OUT: N entries, IN bytes in, OUT bytes out (R%), S s": the entries' sizes together, the
// size of what was written, their ratio and the seconds the build took.
std::string SummaryLine(const std::string& output, const ZipArchive& archive, uint64_t bytesOut, double seconds);
