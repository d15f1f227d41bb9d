// The external attributes mean what the host that wrote them says: DOS attributes in the
// low byte for DOS-like hosts, the Unix mode in the high 16 bits for Unix.
#include "builder/zip/entry_attributes.h"

namespace {
const uint32_t kDosFolder = 0x10;
const uint32_t kUnixTypeMask = 0170000, kUnixSymbolicLink = 0120000;
}  // namespace

uint8_t MadeByHost(const ZipEntry& entry) { return static_cast<uint8_t>(entry.versionMadeBy >> 8); }

bool HasDosFolderAttribute(const ZipEntry& entry) {
  const uint8_t host = MadeByHost(entry);
  return (host == kHostDos || host == kHostNtfs || host == kHostVfat) && (entry.externalAttributes & kDosFolder);
}

bool IsSymbolicLink(const ZipEntry& entry) {
  return MadeByHost(entry) == kHostUnix && ((entry.externalAttributes >> 16) & kUnixTypeMask) == kUnixSymbolicLink;
}
