// Reading the directory of an ordinary ZIP archive held in memory: the end record, the
// central directory and each entry's local header.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "format/zip_format.h"

struct ZipEntry {
  std::string name;
  uint16_t versionMadeBy = 0, versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
  uint32_t crc = 0, compressedSize = 0, uncompressedSize = 0;
  uint16_t diskStart = 0, internalAttributes = 0;
  uint32_t externalAttributes = 0;
  uint32_t localHeaderOffset = 0;
  std::vector<uint8_t> centralExtra;
  std::string comment;
  size_t centralRecordOffset = 0;  // where the entry's central record starts in the archive
  // From the local header:
  uint16_t localFlags = 0, localMethod = 0, localTime = 0, localDate = 0;
  uint32_t localCrc = 0, localCompressedSize = 0, localUncompressedSize = 0;
  std::string localName;
  std::vector<uint8_t> localExtra;
  size_t dataOffset = 0;  // first byte of the entry's data
};

struct ZipArchive {
  std::vector<ZipEntry> entries;
  uint16_t diskNumber = 0, centralDisk = 0, entriesOnDisk = 0, entriesTotal = 0;
  uint32_t centralSize = 0, centralOffset = 0;
  size_t endRecordOffset = 0;
  std::string comment;
};

// Finds the end record as readers do: the last signature whose comment reaches the end
// of the file, else the last one, searched backwards, that fits with bytes after it.
bool FindEndRecord(const std::vector<uint8_t>& zip, size_t* offset);

// The bytes after the end record and its comment; 0 when it ends the file (or is missing).
size_t TrailingBytesLength(const std::vector<uint8_t>& zip);

// Whether an extra field holds a block of that id.
bool HasExtraBlock(const std::vector<uint8_t>& extra, uint16_t id);

// Parses the directory and every entry's local header; false with a reason when the
// bytes are not a ZIP archive this reader understands: not one at all, Zip64 anywhere
// (named so), a part of a split archive (named so), or records that share local data.
bool ReadZipArchive(const std::vector<uint8_t>& zip, ZipArchive* archive, std::string* error);
