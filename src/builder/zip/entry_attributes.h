// What an entry's "made by" host and external attributes say about it: a folder marked
// only by the DOS directory attribute, or a Unix symbolic link.
#pragma once

#include <stdint.h>

#include "builder/zip/zip_archive.h"

// The hosts of the "version made by" field's high byte that matter to the builder.
const uint8_t kHostDos = 0, kHostUnix = 3, kHostHpfs = 6, kHostNtfs = 11, kHostVfat = 14, kHostMacOs = 19;

uint8_t MadeByHost(const ZipEntry& entry);

// A folder by its DOS attributes (bit 0x10), from a DOS, NTFS or VFAT writer.
bool HasDosFolderAttribute(const ZipEntry& entry);

// A symbolic link by its Unix mode (S_IFLNK in the high 16 bits), from a Unix writer.
bool IsSymbolicLink(const ZipEntry& entry);
