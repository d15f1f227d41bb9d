// What the stub can extract: an archive it can walk from the first local header to the
// end record, with stored or Deflate entries, real sizes in the local headers, Zip64
// fields exactly where the values need them, short names, traditional or AES encryption,
// and names that stay inside the unzip folder.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/zip/zip_archive.h"

// False with a message naming the entry when no rewrite could make the entry extractable:
// strong encryption, flagged in either header, or a method other than stored and Deflate.
bool CheckEntryCanBeDecoded(const ZipEntry& entry, std::string* error);

// False with a message naming the entry when the stub could not extract the archive.
bool CheckArchiveForStub(const std::vector<uint8_t>& zip, const ZipArchive& archive, std::string* error);
