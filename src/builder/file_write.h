// Writing a whole output file of the builder.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Writes through a temporary file and a rename, so that a failed write leaves no
// half-written file behind; the file is made executable.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
