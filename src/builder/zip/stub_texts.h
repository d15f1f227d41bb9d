// Texts as the self-extractor stores them: entry names, option strings and the password.
// Names are UTF-8 with the UTF-8 flag, which the stub opens with the wide file functions;
// with a code page chosen (kUtf8Names otherwise), they are in it, without the flag and with
// a Unicode Path field for other readers, and go byte for byte to the ANSI functions, as
// Windows 9x needs. Option texts and the password are always in a code page (code_page.h):
// the stub shows and compares them through ANSI functions. This is the one place that
// decides it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct StoredName {
  std::string bytes;                 // the name field
  uint16_t flags = 0;                // the bits of the entry's flags the stored form needs
  std::vector<uint8_t> unicodePath;  // a Unicode Path extra block, or none for ASCII names
};

// The UTF-8 name stored; false with the reason when it is not UTF-8 or the code page cannot
// hold it.
bool StoreName(const std::string& meant, int codePage, StoredName* stored, std::string* error);

// The flags an entry keeps when its name is stored anew: every bit the name's form sets
// is cleared first.
uint16_t FlagsForStoredName(uint16_t flags, const StoredName& stored);

// The "version made by" an entry keeps when its name is stored anew: a UTF-8 name from
// a DOS or VFAT host is marked as from NTFS, whose attributes are the same, since
// Info-ZIP's unzip reads names from those two hosts in the DOS code page even when they
// are flagged as UTF-8.
uint16_t MadeByForStoredName(uint16_t versionMadeBy, const StoredName& stored);

// A text of the command line (UTF-8) as stored: an option string. False with "WHAT: the
// reason" when the code page cannot hold it.
bool StoreText(const std::string& utf8, int codePage, const std::string& what, std::string* stored,
               std::string* error);

// The password as the entries are encrypted under it and the stub is given it: converted
// as StoreText converts, for build, verify and extract alike. Bytes that are not UTF-8
// are taken as the code page's already, as scripts gave them before the conversion. A
// password longer than the stub's password box takes is refused with that limit named.
const size_t kLongestPassword = 254;
bool StorePassword(const std::string& password, int codePage, std::string* stored, std::string* error);
