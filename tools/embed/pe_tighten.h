// Build-time finishing of the linked stub's PE layout, so that it takes two 512-byte file
// steps less: the import directory is pointed at the import descriptors that the link
// layout places inside the read-only data section, and the headers lose the DOS program
// (no Windows runs it) so that they fit in one file step. Section contents and addresses
// in memory do not change; only file offsets move.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Sets the import directory from the import descriptors found through the import address
// table directory. False, with the reason, when they cannot be found unambiguously.
bool PointImportDirectory(std::vector<uint8_t>* image, std::string* error);

// Moves the PE headers right after the DOS header and shrinks the headers' file size to
// the smallest whole file step, moving every section's data down with it. A file whose
// headers cannot shrink is left as it is.
bool DropDosProgram(std::vector<uint8_t>* image, std::string* error);
