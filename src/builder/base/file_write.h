// Reading and writing the builder's whole files: its inputs and the files it makes.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// "cannot DOING PATH: " and the system's reason for errno value `reason` (0: the file is
// empty, for a read that found nothing).
std::string CannotMessage(const std::string& doing, const std::string& path, int reason);

// Reads the whole file; false with CannotMessage's text when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);

// Writes through a temporary file and a rename, so that a failed write leaves no
// half-written file behind; the file is made executable. The temporary file, PATH.*.tmp
// under a unique name, is made exclusively and is removed again on every failure. False
// with CannotMessage's text.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
