// An entry's name as its writer meant it, in UTF-8: from the UTF-8 flag, a Unicode Path
// extra field, the character set the user names for the others, the bytes when they are
// ASCII or UTF-8, or the DOS code page of DOS and Windows writers. A name whose character
// set cannot be known is refused, never guessed.
#pragma once

#include <string>

#include "builder/zip/zip_archive.h"

// Fills *meant; false with a message naming the entry and why its name cannot be read.
// A name with neither the flag nor the field is read in nameCharset when one is given
// (an iconv name, --name-charset). *fromDosCodePage tells that it was read in code page 437.
bool ReadMeantName(const ZipEntry& entry, const std::string& nameCharset, std::string* meant, bool* fromDosCodePage,
                   std::string* error);

// The UTF-8 name of the entry's Unicode Path field when the field is there, well-formed
// and made for the name the header holds (its CRC matches); else "".
std::string UnicodePathName(const ZipEntry& entry);
