// Zipping a folder for the stub: its contents, folders included (empty ones too), sorted
// by path component by component, names in UTF-8 (or a chosen Windows code page), Deflate at the
// level chosen or stored when that does not shrink a file. Same folder and level, same
// bytes, on any number of threads.
#pragma once

#include <stdint.h>

#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "builder/base/code_page.h"
#include "builder/zip/aes_encrypt.h"

struct libdeflate_compressor;

// libdeflate's levels: 1 fastest, 12 smallest.
const int kLowestLevel = 1;
const int kHighestLevel = 12;
// The default: on a mixed folder (text, programs, 45 % random data) level 9 came within
// 0.8 % of level 12's size at 0.43 of its CPU time, and below `zip -r -9` in both.
const int kDefaultLevel = 9;

struct FolderZipOptions {
  int codePage = kUtf8Names;  // the names' form (stub_texts.h)
  int level = kDefaultLevel;  // the Deflate level of every file
  int threads = 1;            // files compressed at once; the bytes do not depend on it
  // When not empty, every file entry is encrypted under this password, given in UTF-8:
  // with AES (AE-2) as UTF-8, or with the traditional cipher converted to the texts' code
  // page (TextCodePage). Either way it must fit the stub's password box in that code page.
  std::string password;
  uint8_t encryption = kAes256;  // kZipCrypto or an AES strength (aes_encrypt.h)
  // SOURCE_DATE_EPOCH: when set, every entry carries this time (UTC) instead of its own.
  bool fixedTimeSet = false;
  int64_t fixedTime = 0;
  // Told after each file with the bytes read so far and the total.
  std::function<void(uint64_t done, uint64_t total)> progress;
  // Globs (fnmatch) on the path inside the folder or on the last component: what one
  // matches is left out, a folder with everything in it. A pattern ending in '/' matches
  // folders only.
  std::vector<std::string> exclude;
  // Files and folders left out whatever their names, by device and inode: the output of
  // the build when it lies inside the folder.
  std::set<std::pair<dev_t, ino_t>> leaveOut;
  // A symbolic link that leads outside the folder (by its resolved path) is refused, all
  // such links named in one message, unless this is set; links inside are always taken.
  bool followOutsideLinks = false;
};

// Reads SOURCE_DATE_EPOCH's value: decimal seconds since 1970.
bool ParseSourceDateEpoch(const std::string& text, int64_t* time, std::string* error);

// The DOS date (high 16 bits) and time (low 16 bits) of a moment in the time zone asked
// for, held to the DOS range 1980..2107; seconds rounded down to even.
uint32_t DosDateTime(int64_t time, bool utc);

// Whether a path inside the folder (components joined by '/') is left out by a pattern.
bool IsExcluded(const std::string& path, bool isFolder, const std::vector<std::string>& patterns);

// Zips the contents of folder; false with a message that names the path at fault.
bool ZipFolder(const std::string& folder, const FolderZipOptions& options, std::vector<uint8_t>* zip,
               std::string* error);

// Raw Deflate of size bytes at the compressor's level into *out; false when it would not
// be smaller than the data (the data is then stored as it is).
bool DeflateSmaller(libdeflate_compressor* compressor, const uint8_t* data, size_t size, std::vector<uint8_t>* out);
