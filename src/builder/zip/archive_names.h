// The names of an archive's entries, read as their writers meant them, checked as a whole
// and stored for the self-extractor: the step between reading an archive and writing the
// one the stub walks.
#pragma once

#include <string>
#include <vector>

#include "builder/zip/stub_texts.h"
#include "builder/zip/zip_archive.h"

struct ArchiveNames {
  std::vector<std::string> meant;   // per entry, UTF-8; a folder's ends in '/' or '\'
  std::vector<StoredName> stored;   // per entry, as the self-extractor stores it
  std::vector<std::string> warnings;  // entries that change kind on Windows
};

// False with a message naming the entry and the reason: a name whose character set cannot
// be known, a NUL in a name, a folder (by its DOS attribute) holding data, two names for
// one place on Windows, or a name the code page cannot hold. A symbolic link is a warning.
// Names without the UTF-8 flag or a Unicode Path field are read in nameCharset when it is
// not "" (entry_names.h).
bool NameArchiveEntries(const ZipArchive& archive, int codePage, const std::string& nameCharset, ArchiveNames* names,
                        std::string* error);

// Whether the entry's name is stored already as the self-extractor stores it.
bool IsNameStoredAsIs(const ZipEntry& entry, const std::string& meant, const StoredName& stored);
