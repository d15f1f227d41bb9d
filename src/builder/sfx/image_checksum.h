// The builder's side of the image checksum: where the header lies in a file, and the
// CRC-32 that the stub compares with imageChecksum at start-up.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "image/sfx_header.h"

// Offset of the first copy of the magic before `limit`, or -1.
long FindSfxHeader(const std::vector<uint8_t>& file, size_t limit);

SfxHeaderRecord ReadSfxHeader(const std::vector<uint8_t>& file, size_t offset);
void WriteSfxHeader(std::vector<uint8_t>* file, size_t offset, const SfxHeaderRecord& header);

// The checksum of file[0, archiveStart) with the four checksum bytes of the header at
// headerOffset taken as zero, starting after the PE headers when afterHeaders is set.
// False (with a reason) when the range does not fit the file.
bool ComputeImageChecksum(const std::vector<uint8_t>& file, size_t headerOffset, uint32_t archiveStart,
                          bool afterHeaders, uint32_t* checksum, std::string* error);

// Computes the checksum of a finished file by its own header's fields and writes it
// into imageChecksum: the last step of building a self-extractor.
bool SealImageChecksum(std::vector<uint8_t>* file, std::string* error);
