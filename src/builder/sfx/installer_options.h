// The installer's options of a build: the program the self-extractor starts after a
// successful unzip, which must be a file of the archive, and the administrator rights its
// manifest asks for. A program is stored only once it is found among the entries.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/sfx/sfx_options.h"
#include "builder/zip/zip_archive.h"

// Splits the text of --run into the program and its arguments: the program is the first
// word, or the text between double quotes when it holds blanks; the arguments are the
// rest, as written, without the blanks before them. Backslashes in the program become
// slashes, as in the archive. False with the problem when the program is missing or its
// quote is not closed.
bool SplitRunCommand(const std::string& text, std::string* program, std::string* arguments, std::string* error);

// Replaces options->runProgram and runArguments by their stored forms (the program as the
// entry's stored name with backslashes, the arguments in the names' encoding). False with
// a message naming the program when no file of the archive has its name, or a text does
// not fit.
bool StoreRunCommand(const ZipArchive& archive, SfxOptions* options, std::string* error);

// Makes the stub's manifest ask for administrator rights (requireAdministrator) instead
// of the user's own; the file keeps its size. False when the stub has no such manifest.
bool RequestAdministrator(std::vector<uint8_t>* stub, std::string* error);
