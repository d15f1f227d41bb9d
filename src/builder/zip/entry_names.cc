// The order: the UTF-8 flag (bit 11); else a Unicode Path field whose CRC matches the name;
// else the character set the user named, for every such name; else the bytes when they
// are ASCII, or well-formed UTF-8 (Info-ZIP's zip on Unix and fastjar store UTF-8 names
// without flag or field, fastjar as a DOS host; a name in code page 437 is well-formed
// UTF-8 only when a box-drawing character stands before accented letters); else code
// page 437 from a DOS, HPFS, NTFS or VFAT writer. Anything else cannot be known.
#include "builder/zip/entry_names.h"

#include <libdeflate.h>

#include "builder/base/code_page.h"
#include "builder/zip/entry_attributes.h"
#include "format/le_fields.h"

namespace {
const uint8_t kUnicodePathVersion = 1;

std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }

// The data of the first block of that id, or false.
bool FindBlock(const std::vector<uint8_t>& extra, uint16_t id, std::vector<uint8_t>* data) {
  for (size_t at = 0; at + 4 <= extra.size();) {
    size_t size = Read16(&extra[at + 2]);
    if (at + 4 + size > extra.size()) return false;
    if (Read16(&extra[at]) == id) {
      data->assign(extra.begin() + static_cast<long>(at + 4), extra.begin() + static_cast<long>(at + 4 + size));
      return true;
    }
    at += 4 + size;
  }
  return false;
}

std::string HostName(uint8_t host) {
  switch (host) {
    case kHostUnix: return "Unix";
    case kHostMacOs: return "macOS";
    case 7: return "the classic Mac OS";
    default: return "host " + std::to_string(host);
  }
}

bool WritesDosNames(uint8_t host) {
  return host == kHostDos || host == kHostHpfs || host == kHostNtfs || host == kHostVfat;
}
}  // namespace

std::string UnicodePathName(const ZipEntry& entry) {
  std::vector<uint8_t> block;
  if (!FindBlock(entry.centralExtra, kUnicodePathExtraId, &block) &&
      !FindBlock(entry.localExtra, kUnicodePathExtraId, &block))
    return "";
  if (block.size() < 5 || block[0] != kUnicodePathVersion) return "";
  uint32_t crc = static_cast<uint32_t>(libdeflate_crc32(0, entry.name.data(), entry.name.size()));
  std::string name(block.begin() + 5, block.end());
  return Read32(&block[1]) == crc && IsUtf8(name) ? name : "";
}

bool ReadMeantName(const ZipEntry& entry, const std::string& nameCharset, std::string* meant, bool* fromDosCodePage,
                   std::string* error) {
  *fromDosCodePage = false;
  const uint8_t host = MadeByHost(entry);
  if (entry.flags & kFlagUtf8) {
    *meant = entry.name;
    if (IsUtf8(entry.name)) return true;
    *error = Quoted(entry) + "its name is flagged as UTF-8 but is not UTF-8";
    return false;
  }
  *meant = UnicodePathName(entry);
  if (!meant->empty()) return true;
  if (!nameCharset.empty()) {
    if (ConvertFromCharset(entry.name, nameCharset, meant)) return true;
    *error = Quoted(entry) + "its name is not text in " + nameCharset + " (--name-charset)";
    return false;
  }
  *meant = entry.name;
  if (IsUtf8(entry.name)) return true;
  if (WritesDosNames(host)) {
    *meant = FromDosCodePage(entry.name);
    *fromDosCodePage = true;
    return true;
  }
  *error = Quoted(entry) + "the character set of its name cannot be known: it is neither ASCII nor UTF-8, " +
           "carries neither the UTF-8 flag nor a Unicode Path field, and was written on " + HostName(host) +
           ", which implies none; use --name-charset to say which character set its names are in";
  return false;
}
