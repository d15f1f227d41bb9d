// For the branding tests: the programs the MinGW toolchain linked for them, .ico files
// made in memory (bitmap and PNG images), and the independent readers run on a file:
// wrestool and icotool (icoutils) and objdump.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/pe/icon_file.h"

std::vector<uint8_t> FixtureProgram();      // with resources
std::vector<uint8_t> BareFixtureProgram();  // the same code without resources

// A DIB icon image (BITMAPINFOHEADER, XOR pixels, AND mask) or a PNG one (RGBA), each
// pixel from the seed, so that two images differ.
IconImage BitmapIcon(uint8_t size, uint16_t bits, uint8_t seed);
IconImage PngIcon(int size, uint8_t seed);
// An .ico file holding the images in order, right after its directory.
std::vector<uint8_t> IcoFile(const std::vector<IconImage>& images);

// Runs a shell command (bounded to 60 s); its standard output, and its status in *status.
std::string CommandOutput(const std::string& command, int* status);

// The 32-bit value at an offset into a PE32 file's optional header (its data
// directories included).
uint32_t PeField(const std::vector<uint8_t>& file, size_t fromOptionalHeader);
