// Turning any ordinary ZIP archive into one the stub can walk, without recompressing:
// data before the archive and bytes after its end record are dropped, every entry's data
// is copied behind a local header with its real sizes and CRC, descriptors are dropped,
// Zip64 fields stay only where the values need them (a small archive of a writer that
// always uses Zip64 comes out without), and names are stored as the stub takes them
// (stub_texts.h). An archive the stub can already walk is left as it is.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/zip/archive_names.h"
#include "builder/zip/zip_archive.h"

// Replaces zip by an archive the stub can walk and fills archive with its directory;
// *warnings gets what changes on the way (archive_names.h). False with a message naming
// the entry when the stub could not extract it even so (other methods, names that
// cannot be read or stored or that clash, long or unsafe names), before anything of the
// archive is copied.
bool MakeArchiveWalkable(std::vector<uint8_t>* zip, int codePage, ZipArchive* archive,
                         std::vector<std::string>* warnings, std::string* error);

// The bytes before the archive that its own offsets do not count (a file put in front of
// an archive without adjusting it); 0 when the offsets count from the file's start.
size_t UnrecordedPrefixLength(const std::vector<uint8_t>& zip);

// Writes the clean archive with the names stored as given; every entry keeps its
// compressed data byte for byte.
bool RewriteArchive(const std::vector<uint8_t>& zip, const ZipArchive& archive, const ArchiveNames& names,
                    std::vector<uint8_t>* clean, std::string* error);
