// Runs the stub's own start-up checks, the very same code, on a self-extractor file, and
// checks its PE checksum.
#pragma once

#include <string>

// True when the file passes; otherwise `report` holds the message the stub would show.
bool VerifySelfExtractor(const std::string& path, std::string* report);
