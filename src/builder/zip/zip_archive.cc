// The ZIP directory reader. It trusts nothing: every record is bounds-checked against
// the archive before it is read.
#include "builder/zip/zip_archive.h"

#include <algorithm>

#include "format/le_fields.h"

namespace {
// How many bytes may follow the end record and its comment (a writer's padding, a
// newline a transfer added).
const size_t kLongestTrailing = 64 << 10;

bool Fits(const std::vector<uint8_t>& zip, size_t offset, size_t length) {
  return offset <= zip.size() && length <= zip.size() - offset;
}

bool EndRecordFits(const std::vector<uint8_t>& zip, size_t p) {
  return p + kEndRecordSize + Read16(&zip[p + 20]) <= zip.size();
}

// A signature in bytes that follow the archive is taken only when its directory could
// lie in front of it (or stands for Zip64).
bool EndRecordPlausible(const std::vector<uint8_t>& zip, size_t p) {
  uint32_t size = Read32(&zip[p + 12]);
  return EndRecordFits(zip, p) && (size <= p || size == 0xFFFFFFFF);
}

const char kZip64Limits[] =
    ", which the self-extractor cannot read (it takes archives below 4 GiB with at most 65534 entries)";

bool ExtraHasBlock(const uint8_t* extra, size_t size, uint16_t id) {
  for (size_t at = 0; at + 4 <= size; at += 4 + Read16(extra + at + 2))
    if (Read16(extra + at) == id) return true;
  return false;
}

std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }

// The end record of a Zip64 archive, or of a part of a split one, says so; either is
// named, since the rest of such an archive cannot be read here.
bool CheckEndRecord(const std::vector<uint8_t>& zip, const ZipArchive& archive, std::string* error) {
  const size_t end = archive.endRecordOffset;
  if (end >= kZip64LocatorSize && Read32(&zip[end - kZip64LocatorSize]) == kZip64LocatorSignature) {
    *error = std::string("the archive uses Zip64 (a Zip64 end record)") + kZip64Limits;
    return false;
  }
  if (archive.centralOffset == 0xFFFFFFFF || archive.centralSize == 0xFFFFFFFF || archive.entriesTotal == 0xFFFF) {
    *error = std::string("the archive uses Zip64 (its end record holds the Zip64 marks)") + kZip64Limits;
    return false;
  }
  if (archive.diskNumber != 0 || archive.centralDisk != 0 || archive.entriesOnDisk != archive.entriesTotal) {
    *error = "this is part " + std::to_string(archive.diskNumber + 1) +
             " of a split archive, which cannot be used as input; join the parts into one archive first";
    return false;
  }
  return true;
}

// A central record with the Zip64 marks or block, or one whose entry lies on another
// part of a split archive.
bool CheckCentralRecord(const ZipEntry& entry, std::string* error) {
  if (entry.compressedSize == 0xFFFFFFFF || entry.uncompressedSize == 0xFFFFFFFF ||
      entry.localHeaderOffset == 0xFFFFFFFF ||
      ExtraHasBlock(entry.centralExtra.data(), entry.centralExtra.size(), kZip64ExtraId)) {
    *error = Quoted(entry) + "uses Zip64 (in its central record)" + kZip64Limits;
    return false;
  }
  if (entry.diskStart != 0) {
    *error = Quoted(entry) + "lies on part " + std::to_string(entry.diskStart + 1) +
             " of a split archive; join the parts into one archive first";
    return false;
  }
  return true;
}

// The fixed fields of the entry's local header and where its data starts; nothing of
// variable length is copied yet.
bool ReadLocalFields(const std::vector<uint8_t>& zip, ZipEntry* entry, std::string* error) {
  size_t at = entry->localHeaderOffset;
  if (!Fits(zip, at, kLocalHeaderSize) || Read32(&zip[at]) != kLocalHeaderSignature) {
    *error = Quoted(*entry) + "no local header at its recorded offset";
    return false;
  }
  const uint8_t* h = &zip[at];
  entry->localFlags = Read16(h + 6);
  entry->localMethod = Read16(h + 8);
  entry->localTime = Read16(h + 10);
  entry->localDate = Read16(h + 12);
  entry->localCrc = Read32(h + 14);
  entry->localCompressedSize = Read32(h + 18);
  entry->localUncompressedSize = Read32(h + 22);
  size_t nameLength = Read16(h + 26), extraLength = Read16(h + 28);
  if (!Fits(zip, at + kLocalHeaderSize, nameLength + extraLength)) {
    *error = Quoted(*entry) + "local header runs past the end of the archive";
    return false;
  }
  entry->dataOffset = at + kLocalHeaderSize + nameLength + extraLength;
  // A writer to a stream, not knowing the sizes, may put a Zip64 block here alone.
  if (entry->localCompressedSize == 0xFFFFFFFF || entry->localUncompressedSize == 0xFFFFFFFF ||
      ExtraHasBlock(h + kLocalHeaderSize + nameLength, extraLength, kZip64ExtraId)) {
    *error = Quoted(*entry) + "uses Zip64 (in its local header, as a writer to a stream leaves it)" + kZip64Limits;
    return false;
  }
  if (!Fits(zip, entry->dataOffset, entry->compressedSize)) {
    *error = Quoted(*entry) + "data runs past the end of the archive";
    return false;
  }
  return true;
}

void CopyLocalNameAndExtra(const std::vector<uint8_t>& zip, ZipEntry* entry) {
  const uint8_t* h = &zip[entry->localHeaderOffset];
  const uint8_t* name = h + kLocalHeaderSize;
  const uint8_t* extra = name + Read16(h + 26);
  entry->localName.assign(reinterpret_cast<const char*>(name), Read16(h + 26));
  entry->localExtra.assign(extra, zip.data() + entry->dataOffset);
}

// Each central record has local data of its own: records that share a local header or
// whose data overlap are refused before anything is copied per record, so that many
// records pointing at one entry cannot make the reader, or a rewrite, grow with them.
bool CheckRecordsApart(const ZipArchive& archive, std::string* error) {
  std::vector<const ZipEntry*> byOffset;
  for (const ZipEntry& entry : archive.entries) byOffset.push_back(&entry);
  std::stable_sort(byOffset.begin(), byOffset.end(),
                   [](const ZipEntry* a, const ZipEntry* b) { return a->localHeaderOffset < b->localHeaderOffset; });
  for (size_t i = 1; i < byOffset.size(); ++i) {
    const ZipEntry& previous = *byOffset[i - 1];
    const ZipEntry& entry = *byOffset[i];
    if (entry.localHeaderOffset >= previous.dataOffset + previous.compressedSize) continue;
    *error = "entries \"" + previous.name + "\" and \"" + entry.name + "\" " +
             (entry.localHeaderOffset == previous.localHeaderOffset ? "share one local header" : "overlap");
    return false;
  }
  return true;
}

void ReadEndRecord(const std::vector<uint8_t>& zip, size_t end, ZipArchive* archive) {
  const uint8_t* e = &zip[end];
  archive->endRecordOffset = end;
  archive->diskNumber = Read16(e + 4);
  archive->centralDisk = Read16(e + 6);
  archive->entriesOnDisk = Read16(e + 8);
  archive->entriesTotal = Read16(e + 10);
  archive->centralSize = Read32(e + 12);
  archive->centralOffset = Read32(e + 16);
  archive->comment.assign(reinterpret_cast<const char*>(e + 22), Read16(e + 20));
}

// Directory record `index` (from 0), which starts at *at; *at moves past it.
bool ReadCentralRecord(const std::vector<uint8_t>& zip, unsigned index, size_t* at, ZipEntry* entry,
                       std::string* error) {
  if (!Fits(zip, *at, kCentralHeaderSize) || Read32(&zip[*at]) != kCentralHeaderSignature) {
    *error = "central directory record " + std::to_string(index + 1) + " is damaged";
    return false;
  }
  const uint8_t* c = &zip[*at];
  entry->centralRecordOffset = *at;
  entry->versionMadeBy = Read16(c + 4);
  entry->versionNeeded = Read16(c + 6);
  entry->flags = Read16(c + 8);
  entry->method = Read16(c + 10);
  entry->time = Read16(c + 12);
  entry->date = Read16(c + 14);
  entry->crc = Read32(c + 16);
  entry->compressedSize = Read32(c + 20);
  entry->uncompressedSize = Read32(c + 24);
  size_t nameLength = Read16(c + 28), extraLength = Read16(c + 30), commentLength = Read16(c + 32);
  entry->diskStart = Read16(c + 34);
  entry->internalAttributes = Read16(c + 36);
  entry->externalAttributes = Read32(c + 38);
  entry->localHeaderOffset = Read32(c + 42);
  if (!Fits(zip, *at + kCentralHeaderSize, nameLength + extraLength + commentLength)) {
    *error = "central directory record " + std::to_string(index + 1) + " runs past the directory";
    return false;
  }
  entry->name.assign(reinterpret_cast<const char*>(c + kCentralHeaderSize), nameLength);
  entry->centralExtra.assign(c + kCentralHeaderSize + nameLength, c + kCentralHeaderSize + nameLength + extraLength);
  entry->comment.assign(reinterpret_cast<const char*>(c + kCentralHeaderSize + nameLength + extraLength),
                        commentLength);
  *at += kCentralHeaderSize + nameLength + extraLength + commentLength;
  return true;
}
// The records fill the directory's recorded size, and there are as many as the end
// record counts: a reader that trusts either finds the same entries.
bool ReadCentralDirectory(const std::vector<uint8_t>& zip, ZipArchive* archive, std::string* error) {
  if (!Fits(zip, archive->centralOffset, archive->centralSize) ||
      archive->centralOffset + size_t{archive->centralSize} > archive->endRecordOffset) {
    *error = "the central directory lies outside the archive (is there data before the archive?)";
    return false;
  }
  size_t at = archive->centralOffset, directoryEnd = archive->centralOffset + size_t{archive->centralSize};
  for (unsigned i = 0; at < directoryEnd; ++i) {
    ZipEntry entry;
    if (!ReadCentralRecord(zip, i, &at, &entry, error)) return false;
    archive->entries.push_back(entry);
  }
  if (at != directoryEnd) {
    *error = "the central directory's size does not match its records";
    return false;
  }
  if (archive->entries.size() != archive->entriesTotal) {
    *error = "the central directory holds " + std::to_string(archive->entries.size()) +
             " records, its end record counts " + std::to_string(archive->entriesTotal);
    return false;
  }
  return true;
}
}  // namespace

bool FindEndRecord(const std::vector<uint8_t>& zip, size_t* offset) {
  if (zip.size() < kEndRecordSize) return false;
  const size_t window = kEndRecordSize + 0xFFFF + kLongestTrailing;
  const size_t lowest = zip.size() > window ? zip.size() - window : 0;
  const size_t last = zip.size() - kEndRecordSize;
  for (size_t p = last + 1; p-- > lowest;) {
    if (Read32(&zip[p]) == kEndRecordSignature && p + kEndRecordSize + Read16(&zip[p + 20]) == zip.size()) {
      *offset = p;
      return true;
    }
  }
  for (size_t p = last + 1; p-- > lowest;) {
    if (Read32(&zip[p]) == kEndRecordSignature && EndRecordPlausible(zip, p)) {
      *offset = p;
      return true;
    }
  }
  return false;
}

size_t TrailingBytesLength(const std::vector<uint8_t>& zip) {
  size_t end;
  if (!FindEndRecord(zip, &end)) return 0;
  return zip.size() - (end + kEndRecordSize + Read16(&zip[end + 20]));
}

bool HasExtraBlock(const std::vector<uint8_t>& extra, uint16_t id) {
  return ExtraHasBlock(extra.data(), extra.size(), id);
}

bool ReadZipArchive(const std::vector<uint8_t>& zip, ZipArchive* archive, std::string* error) {
  *archive = ZipArchive();
  size_t end;
  if (!FindEndRecord(zip, &end)) {
    bool firstPart = zip.size() >= 4 && Read32(&zip[0]) == kSpanMarker;
    *error = firstPart ? "this is the first part of a split archive (it starts with the split mark), which cannot "
                         "be used as input; join the parts into one archive first"
                       : "not a ZIP archive (no end of central directory record)";
    return false;
  }
  ReadEndRecord(zip, end, archive);
  if (!CheckEndRecord(zip, *archive, error) || !ReadCentralDirectory(zip, archive, error)) return false;
  for (ZipEntry& entry : archive->entries)
    if (!CheckCentralRecord(entry, error) || !ReadLocalFields(zip, &entry, error)) return false;
  if (!CheckRecordsApart(*archive, error)) return false;
  for (ZipEntry& entry : archive->entries) CopyLocalNameAndExtra(zip, &entry);
  return true;
}
