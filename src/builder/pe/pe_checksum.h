// The PE checksum (the optional header's CheckSum), summed as Windows' CheckSumMappedFile
// sums it: a 16-bit one's-complement sum of the file's words, without the CheckSum field
// itself, plus the file's length. Only drivers and system DLLs are held to it, but tools
// that check files compare it, so every file the builder writes carries the right one.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <istream>
#include <string>
#include <vector>

// File offset of the CheckSum field; false when the file has no PE headers to hold it.
bool FindPeChecksumField(const std::vector<uint8_t>& file, size_t* offset);

// The checksum of the whole file, whatever its CheckSum field holds now.
uint32_t ComputePeChecksum(const std::vector<uint8_t>& file, size_t checksumField);

// The same checksum of a file read from `in` to its end, for files not held in memory;
// storedChecksum is what the file's CheckSum field holds. False when reading failed.
bool ComputeStreamPeChecksum(std::istream& in, uint32_t storedChecksum, uint32_t* checksum);

// Writes the checksum into the file's CheckSum field: the very last change to a file.
bool SealPeChecksum(std::vector<uint8_t>* file, std::string* error);
