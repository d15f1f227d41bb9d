// The builder's `info`: the header fields, the flags by name and the five option strings
// of a self-extractor, and its version strings and icon sizes, as text.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

bool DescribeSelfExtractor(const std::vector<uint8_t>& file, std::string* text, std::string* error);
std::string FlagNames(uint32_t flags);
