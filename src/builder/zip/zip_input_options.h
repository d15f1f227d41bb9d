// What a build is told about a ZIP archive given as its input: the password that opens
// the entries it recompresses (and encrypts them again), the Deflate level they get, and
// the character set of names that declare none.
#pragma once

#include <string>

#include "builder/zip/folder_zip.h"

struct ZipInputOptions {
  std::string password;       // UTF-8, as given (--password); "" when none
  int level = kDefaultLevel;  // libdeflate's level for recompressed entries (--level)
  std::string nameCharset;    // iconv's name for names without flag or field (--name-charset), or ""
};
