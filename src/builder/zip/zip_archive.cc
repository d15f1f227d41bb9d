// The ZIP directory reader. It trusts nothing: every record is bounds-checked against
// the archive before it is read, every Zip64 value is taken by one rule, and nothing is
// sized by a count the archive claims.
#include "builder/zip/zip_archive.h"

#include <algorithm>
#include <initializer_list>

#include "format/le_fields.h"

namespace {
// How many bytes may follow the end record and its comment (a writer's padding, a
// newline a transfer added).
const size_t kLongestTrailing = 64 << 10;

// A field holding its largest value defers to the Zip64 records.
const uint32_t kZip64Mark = 0xFFFFFFFF;
const uint16_t kZip64CountMark = 0xFFFF;

bool Fits(const std::vector<uint8_t>& zip, uint64_t offset, uint64_t length) {
  return offset <= zip.size() && length <= zip.size() - offset;
}

bool EndRecordFits(const std::vector<uint8_t>& zip, size_t p) {
  return p + kEndRecordSize + Read16(&zip[p + 20]) <= zip.size();
}

// A signature in bytes that follow the archive is taken only when its directory could
// lie in front of it (or stands for Zip64).
bool EndRecordPlausible(const std::vector<uint8_t>& zip, size_t p) {
  uint32_t size = Read32(&zip[p + 12]);
  return EndRecordFits(zip, p) && (size <= p || size == kZip64Mark);
}

bool ExtraHasBlock(const uint8_t* extra, size_t size, uint16_t id) {
  for (size_t at = 0; at + 4 <= size; at += 4 + Read16(extra + at + 2))
    if (Read16(extra + at) == id) return true;
  return false;
}

std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }

const char kJoinParts[] = ", which cannot be used as input; join the parts into one archive first";

// Format note: a Zip64 extra block holds, 8 bytes each and in this order, the values of
// the uncompressed size, the compressed size and the local header offset whose own
// fields hold 0xFFFFFFFF, then 4 bytes of the starting disk when its field holds 0xFFFF.
// A record that marks none of them has no use for its block. A record has at most one:
// a second could tell another story to another reader. `fields` are the record's in
// that order (the local header has only the sizes); each marked one takes its value.
// Returns what is wrong, or "".
std::string TakeZip64Values(const uint8_t* extra, size_t size, std::initializer_list<uint64_t*> fields,
                            uint32_t* disk, const std::string& record) {
  const uint8_t* block = nullptr;
  size_t blockSize = 0, blocks = 0;
  for (size_t at = 0; at + 4 <= size; at += 4 + Read16(extra + at + 2)) {
    if (Read16(extra + at) != kZip64ExtraId) continue;
    ++blocks;
    block = extra + at + 4;
    blockSize = Read16(extra + at + 2);
    if (blockSize > size - at - 4) return "the Zip64 extra field of its " + record + " runs past its extra field";
  }
  if (blocks > 1) return "its " + record + " has " + std::to_string(blocks) + " Zip64 extra fields";
  size_t marked = 0;
  for (uint64_t* field : fields) marked += *field == kZip64Mark;
  const bool diskMarked = disk && *disk == kZip64CountMark;
  if (marked == 0 && !diskMarked) return "";
  const std::string values = std::to_string(marked + diskMarked) + (marked + diskMarked == 1 ? " value" : " values");
  if (!block) return "its " + record + " marks " + values + " for Zip64 but has no Zip64 extra field";
  if (blockSize < 8 * marked + (diskMarked ? 4 : 0))
    return "the Zip64 extra field of its " + record + " holds " + std::to_string(blockSize) + " bytes, too few for the " +
           values + " it marks for Zip64";
  for (uint64_t* field : fields) {
    if (*field != kZip64Mark) continue;
    *field = Read64(block);
    block += 8;
  }
  if (diskMarked) *disk = Read32(block);
  return "";
}

// The locator right before the end record leads to the Zip64 end record, whose values
// replace the ordinary ones; an ordinary field that holds no mark must agree with them.
bool ReadZip64EndRecord(const std::vector<uint8_t>& zip, ZipArchive* archive, std::string* error) {
  const size_t end = archive->endRecordOffset;
  if (end < kZip64LocatorSize || Read32(&zip[end - kZip64LocatorSize]) != kZip64LocatorSignature) {
    if (archive->centralSize == kZip64Mark || archive->centralOffset == kZip64Mark) {
      *error = "the end record marks its directory's size or offset for Zip64, but no Zip64 end locator stands "
               "before it";
      return false;
    }
    return true;  // a count of 0xFFFF alone is taken as it stands, and held against the records
  }
  const size_t locator = end - kZip64LocatorSize;
  const uint8_t* l = &zip[locator];
  const uint32_t recordDisk = Read32(l + 4), disks = Read32(l + 16);
  const uint64_t at = Read64(l + 8);
  if (recordDisk != 0 || disks > 1) {
    *error = "its Zip64 end locator names disk " + std::to_string(recordDisk + 1) + " of " + std::to_string(disks) +
             ": this is a part of a split archive" + kJoinParts;
    return false;
  }
  if (at > locator || locator - at < kZip64EndRecordSize) {
    *error = "the Zip64 end locator points at offset " + std::to_string(at) +
             ", where no Zip64 end record fits before the locator at " + std::to_string(locator);
    return false;
  }
  const uint8_t* z = &zip[at];
  if (Read32(z) != kZip64EndRecordSignature) {
    *error = "the Zip64 end locator points at offset " + std::to_string(at) + ", where there is no Zip64 end record";
    return false;
  }
  // Format note: the record's size counts what follows its first 12 bytes.
  const uint64_t recordLength = Read64(z + 4);
  if (recordLength < kZip64EndRecordSize - 12 || recordLength > locator - at - 12) {
    *error = "the Zip64 end record's length (" + std::to_string(recordLength) + ") does not fit before its locator";
    return false;
  }
  struct Pair {
    const char* what;
    uint64_t ordinary, zip64, mark;
  } pairs[] = {
      {"its disk number", archive->diskNumber, Read32(z + 16), kZip64CountMark},
      {"the directory's disk", archive->centralDisk, Read32(z + 20), kZip64CountMark},
      {"the number of entries", archive->entriesTotal, Read64(z + 32), kZip64CountMark},
      {"the entries on this disk", archive->entriesOnDisk, Read64(z + 24), kZip64CountMark},
      {"the directory's size", archive->centralSize, Read64(z + 40), kZip64Mark},
      {"the directory's offset", archive->centralOffset, Read64(z + 48), kZip64Mark},
  };
  for (const Pair& pair : pairs) {
    if (pair.ordinary == pair.mark || pair.ordinary == pair.zip64) continue;
    *error = "the end record and the Zip64 end record disagree on " + std::string(pair.what) + " (" +
             std::to_string(pair.ordinary) + " and " + std::to_string(pair.zip64) + ")";
    return false;
  }
  archive->diskNumber = Read32(z + 16);
  archive->centralDisk = Read32(z + 20);
  archive->entriesOnDisk = Read64(z + 24);
  archive->entriesTotal = Read64(z + 32);
  archive->centralSize = Read64(z + 40);
  archive->centralOffset = Read64(z + 48);
  archive->zip64 = true;
  archive->zip64EndOffset = static_cast<size_t>(at);
  archive->zip64LocatorOffset = locator;
  return true;
}

// A part of a split archive says so in its end record; it is named, since the rest of
// such an archive cannot be read here.
bool CheckEndRecord(const ZipArchive& archive, std::string* error) {
  if (archive.diskNumber != 0 || archive.centralDisk != 0 || archive.entriesOnDisk != archive.entriesTotal) {
    *error = "this is part " + std::to_string(uint64_t{archive.diskNumber} + 1) + " of a split archive" + kJoinParts;
    return false;
  }
  return true;
}

// A central record whose entry lies on another part of a split archive.
bool CheckCentralRecord(const ZipEntry& entry, std::string* error) {
  if (entry.diskStart != 0) {
    *error = Quoted(entry) + "lies on part " + std::to_string(uint64_t{entry.diskStart} + 1) +
             " of a split archive; join the parts into one archive first";
    return false;
  }
  return true;
}

// The fixed fields of the entry's local header, its Zip64 sizes and where its data
// starts; nothing of variable length is copied yet.
bool ReadLocalFields(const std::vector<uint8_t>& zip, ZipEntry* entry, std::string* error) {
  if (!Fits(zip, entry->localHeaderOffset, kLocalHeaderSize) ||
      Read32(&zip[entry->localHeaderOffset]) != kLocalHeaderSignature) {
    *error = Quoted(*entry) + "no local header at its recorded offset";
    return false;
  }
  const size_t at = static_cast<size_t>(entry->localHeaderOffset);
  const uint8_t* h = &zip[at];
  entry->localFlags = Read16(h + 6);
  entry->localMethod = Read16(h + 8);
  entry->localTime = Read16(h + 10);
  entry->localDate = Read16(h + 12);
  entry->localCrc = Read32(h + 14);
  entry->localCompressedSize = Read32(h + 18);
  entry->localUncompressedSize = Read32(h + 22);
  entry->localZip64 = entry->localCompressedSize == kZip64Mark || entry->localUncompressedSize == kZip64Mark;
  size_t nameLength = Read16(h + 26), extraLength = Read16(h + 28);
  if (!Fits(zip, at + kLocalHeaderSize, nameLength + extraLength)) {
    *error = Quoted(*entry) + "local header runs past the end of the archive";
    return false;
  }
  entry->dataOffset = at + kLocalHeaderSize + nameLength + extraLength;
  // A writer to a stream, not knowing the sizes, may put a Zip64 block here alone.
  std::string problem = TakeZip64Values(h + kLocalHeaderSize + nameLength, extraLength,
                                        {&entry->localUncompressedSize, &entry->localCompressedSize}, nullptr,
                                        "local header");
  if (!problem.empty()) {
    *error = Quoted(*entry) + problem;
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
bool ReadCentralRecord(const std::vector<uint8_t>& zip, uint64_t index, size_t* at, ZipEntry* entry,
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
  const uint8_t* extra = c + kCentralHeaderSize + nameLength;
  entry->name.assign(reinterpret_cast<const char*>(c + kCentralHeaderSize), nameLength);
  entry->centralExtra.assign(extra, extra + extraLength);
  entry->comment.assign(reinterpret_cast<const char*>(extra + extraLength), commentLength);
  std::string problem = TakeZip64Values(
      extra, extraLength, {&entry->uncompressedSize, &entry->compressedSize, &entry->localHeaderOffset},
      &entry->diskStart, "central record");
  if (!problem.empty()) {
    *error = Quoted(*entry) + problem;
    return false;
  }
  *at += kCentralHeaderSize + nameLength + extraLength + commentLength;
  return true;
}

// The records fill the directory's recorded size, and there are as many as the end
// record counts: a reader that trusts either finds the same entries. Records are read
// one by one within the directory's bytes, never made room for by the count.
bool ReadCentralDirectory(const std::vector<uint8_t>& zip, ZipArchive* archive, std::string* error) {
  if (!Fits(zip, archive->centralOffset, archive->centralSize) ||
      archive->centralOffset + archive->centralSize > DirectoryEnd(*archive)) {
    *error = "the central directory lies outside the archive (is there data before the archive?)";
    return false;
  }
  size_t at = static_cast<size_t>(archive->centralOffset);
  const size_t directoryEnd = static_cast<size_t>(archive->centralOffset + archive->centralSize);
  for (uint64_t i = 0; at < directoryEnd; ++i) {
    ZipEntry entry;
    if (!ReadCentralRecord(zip, i, &at, &entry, error)) return false;
    archive->entries.push_back(std::move(entry));
  }
  if (at != directoryEnd) {
    *error = "the central directory's size does not match its records";
    return false;
  }
  if (archive->entries.size() != archive->entriesTotal) {
    *error = "the central directory holds " + std::to_string(archive->entries.size()) + " records, its " +
             (archive->zip64 ? "Zip64 end record" : "end record") + " counts " + std::to_string(archive->entriesTotal);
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

std::vector<uint8_t> ExtraWithoutBlock(const std::vector<uint8_t>& extra, uint16_t id) {
  std::vector<uint8_t> kept;
  size_t at = 0;
  while (at + 4 <= extra.size()) {
    size_t end = std::min(extra.size(), at + 4 + Read16(&extra[at + 2]));
    if (Read16(&extra[at]) != id) kept.insert(kept.end(), extra.begin() + at, extra.begin() + end);
    at = end;
  }
  kept.insert(kept.end(), extra.begin() + std::min(at, extra.size()), extra.end());
  return kept;
}

bool ReadZipArchive(const std::vector<uint8_t>& zip, ZipArchive* archive, std::string* error) {
  *archive = ZipArchive();
  size_t end;
  if (!FindEndRecord(zip, &end)) {
    bool firstPart = zip.size() >= 4 && Read32(&zip[0]) == kSpanMarker;
    *error = firstPart ? std::string("this is the first part of a split archive (it starts with the split mark)") +
                             kJoinParts
                       : "not a ZIP archive (no end of central directory record)";
    return false;
  }
  ReadEndRecord(zip, end, archive);
  if (!ReadZip64EndRecord(zip, archive, error) || !CheckEndRecord(*archive, error) ||
      !ReadCentralDirectory(zip, archive, error))
    return false;
  for (ZipEntry& entry : archive->entries)
    if (!CheckCentralRecord(entry, error) || !ReadLocalFields(zip, &entry, error)) return false;
  if (!CheckRecordsApart(*archive, error)) return false;
  for (ZipEntry& entry : archive->entries) CopyLocalNameAndExtra(zip, &entry);
  return true;
}
