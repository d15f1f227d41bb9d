// Turning any ordinary ZIP archive into one the stub can walk, without recompressing:
// data before the archive and bytes after its end record are dropped, every entry's data is copied behind a local header
// with its real sizes and CRC, descriptors are dropped, and UTF-8 names are converted to
// the Windows code page. An archive the stub can already walk is left as it is.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/zip_archive.h"

// Replaces zip by an archive the stub can walk and fills archive with its directory.
// False with a message naming the entry when the stub could not extract it even so
// (Zip64, other methods, long or unsafe names, a name the code page cannot hold).
bool MakeArchiveWalkable(std::vector<uint8_t>* zip, int codePage, ZipArchive* archive, std::string* error);

// The bytes before the archive that its own offsets do not count (a file put in front of
// an archive without adjusting it); 0 when the offsets count from the file's start.
size_t UnrecordedPrefixLength(const std::vector<uint8_t>& zip);

// Whether the name is stored in UTF-8 with characters beyond ASCII: flagged so (bit 11),
// or well-formed UTF-8 from a writer that does not flag it.
bool NameNeedsConversion(const ZipEntry& entry);

// Writes the clean archive; every entry keeps its compressed data byte for byte.
bool RewriteArchive(const std::vector<uint8_t>& zip, const ZipArchive& archive, int codePage,
                    std::vector<uint8_t>* clean, std::string* error);
