// The builder refuses, up front and with the entry's name, every archive the stub would
// fail on part-way through an extraction.
#include "builder/zip/archive_checks.h"

#include <algorithm>

#include "builder/zip/aes_fields.h"
#include "builder/zip/method_decode.h"
#include "extract/unsafe_names.h"
#include "format/le_fields.h"

namespace {
const size_t kLongestName = 200;
const uint32_t kZip64Mark = 0xFFFFFFFF;
const uint16_t kZip64CountMark = 0xFFFF;
// A descriptor after data whose local header defers its sizes to Zip64 has 8-byte sizes.
const size_t kZip64DescriptorSize = 24;

std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }

std::string Pair(const ZipEntry& first, const ZipEntry& second) {
  return "entries \"" + first.name + "\" and \"" + second.name + "\" ";
}

size_t DescriptorSize(const ZipEntry& entry) { return entry.localZip64 ? kZip64DescriptorSize : kDescriptorSize; }

// The data length of the extra field's first Zip64 block, or -1 when it has none.
long Zip64BlockLength(const std::vector<uint8_t>& extra) {
  for (size_t at = 0; at + 4 <= extra.size(); at += 4 + Read16(&extra[at + 2]))
    if (Read16(&extra[at]) == kZip64ExtraId) return Read16(&extra[at + 2]);
  return -1;
}

// The entry's records use Zip64 exactly where its values need it, in the form the
// builder writes: a local header with both sizes marked and a block of both when either
// size needs it, a central record marking just the values that need it, with a block of
// just those. Anything else (a writer that always uses Zip64) is rewritten into that form.
bool Zip64AsNeeded(const std::vector<uint8_t>& zip, const ZipEntry& entry) {
  const uint8_t* local = &zip[entry.localHeaderOffset];
  const uint8_t* central = &zip[entry.centralRecordOffset];
  const bool sizesNeed = NeedsZip64(entry.compressedSize) || NeedsZip64(entry.uncompressedSize);
  if ((Read32(local + 18) == kZip64Mark) != sizesNeed || (Read32(local + 22) == kZip64Mark) != sizesNeed ||
      Zip64BlockLength(entry.localExtra) != (sizesNeed ? 16 : -1))
    return false;
  const struct {
    size_t field;
    uint64_t value;
  } values[] = {{24, entry.uncompressedSize}, {20, entry.compressedSize}, {42, entry.localHeaderOffset}};
  long marked = 0;
  for (const auto& value : values) {
    if ((Read32(central + value.field) == kZip64Mark) != NeedsZip64(value.value)) return false;
    marked += NeedsZip64(value.value);
  }
  return Zip64BlockLength(entry.centralExtra) == (marked ? 8 * marked : -1) &&
         (marked == 0 || entry.versionNeeded >= 45);
}

// The Zip64 end record and its locator are there exactly when the count, the directory's
// size or its offset need them, right after the directory and right before the end
// record, whose fields hold the mark where they overflow.
bool Zip64EndAsNeeded(const std::vector<uint8_t>& zip, const ZipArchive& archive) {
  const bool count = CountNeedsZip64(archive.entries.size()), size = NeedsZip64(archive.centralSize),
             offset = NeedsZip64(archive.centralOffset);
  const uint8_t* end = &zip[archive.endRecordOffset];
  if (archive.zip64 != (count || size || offset) || (Read16(end + 10) == kZip64CountMark) != count ||
      (Read16(end + 8) == kZip64CountMark) != count || (Read32(end + 12) == kZip64Mark) != size ||
      (Read32(end + 16) == kZip64Mark) != offset)
    return false;
  return !archive.zip64 ||
         (archive.zip64EndOffset + kZip64EndRecordSize == archive.zip64LocatorOffset &&
          Read64(&zip[archive.zip64EndOffset + 4]) == kZip64EndRecordSize - 12);
}

bool CheckEntry(const std::vector<uint8_t>& zip, const ZipEntry& entry, std::string* error) {
  if (entry.name.empty()) {
    *error = "an entry has an empty name";
    return false;
  }
  if (entry.name.size() > kLongestName) {
    *error = Quoted(entry) + "its name is longer than 200 bytes";
    return false;
  }
  if (!CheckEntryCanBeDecoded(entry, error)) return false;
  if (const char* unsafe = UnsafeNameReason(entry.name.c_str())) {
    *error = Quoted(entry) + "unsafe name (" + unsafe + ")";
    return false;
  }
  if (entry.localName != entry.name || entry.localMethod != entry.method ||
      (entry.localFlags & kFlagEncrypted) != (entry.flags & kFlagEncrypted)) {
    *error = Quoted(entry) + "its local header and the central directory disagree";
    return false;
  }
  if (entry.localCompressedSize != entry.compressedSize || entry.localUncompressedSize != entry.uncompressedSize ||
      entry.localCrc != entry.crc) {
    *error = Quoted(entry) + "its local header does not hold its real sizes and CRC (streamed archive)";
    return false;
  }
  if (!Zip64AsNeeded(zip, entry)) {
    *error = Quoted(entry) + "its Zip64 fields are not the ones its sizes and offset need";
    return false;
  }
  if (entry.localFlags & kFlagDescriptor) {
    size_t at = entry.dataOffset + entry.compressedSize;
    if (at + DescriptorSize(entry) > zip.size() || Read32(&zip[at]) != kDescriptorSignature) {
      *error = Quoted(entry) + "its data descriptor has no signature";
      return false;
    }
  }
  return true;
}

size_t EntryEnd(const ZipEntry& entry) {
  return entry.dataOffset + entry.compressedSize + ((entry.localFlags & kFlagDescriptor) ? DescriptorSize(entry) : 0);
}
}  // namespace

bool CheckEntryCanBeDecoded(const ZipEntry& entry, std::string* error) {
  if ((entry.flags | entry.localFlags) & kFlagStrongEncryption) {
    *error = Quoted(entry) + "uses strong encryption of a kind the self-extractor cannot read; traditional ZIP "
             "encryption and AES (0x9901) can be extracted";
    return false;
  }
  if (entry.method == kMethodAes) return CheckAesEntry(entry, error);
  if (entry.method != kMethodStored && entry.method != kMethodDeflated) {
    *error = Quoted(entry) + "compression method " + MethodNumberAndName(entry.method) + "; " + kMethodsTaken;
    return false;
  }
  return true;
}

bool CheckArchiveForStub(const std::vector<uint8_t>& zip, const ZipArchive& archive, std::string* error) {
  std::vector<const ZipEntry*> byOffset;
  for (const ZipEntry& entry : archive.entries) {
    if (!CheckEntry(zip, entry, error)) return false;
    byOffset.push_back(&entry);
  }
  std::stable_sort(byOffset.begin(), byOffset.end(),
                   [](const ZipEntry* a, const ZipEntry* b) { return a->localHeaderOffset < b->localHeaderOffset; });

  // The stub reads the archive in file order, record after record, so the entries must
  // follow each other without gaps and the central directory must follow the last one.
  // Each central record has a local entry of its own: two records that share one, or
  // whose entries overlap, would list what the walk never extracts.
  size_t expected = zip.size() >= 4 && Read32(&zip[0]) == kSpanNotNeededMarker ? 4 : 0;
  const ZipEntry* previous = nullptr;
  for (const ZipEntry* entry : byOffset) {
    if (previous && entry->localHeaderOffset < expected) {
      *error = Pair(*previous, *entry) +
               (entry->localHeaderOffset == previous->localHeaderOffset ? "share one local header" : "overlap");
      return false;
    }
    if (entry->localHeaderOffset != expected) {
      *error = "entry \"" + entry->name + "\": unexpected bytes before its local header";
      return false;
    }
    expected = EntryEnd(*entry);
    previous = entry;
  }
  if (previous && archive.centralOffset < expected) {
    *error = Quoted(*previous) + "its data overlaps the central directory";
    return false;
  }
  if (archive.centralOffset != expected) {
    *error = "unexpected bytes between the last entry and the central directory";
    return false;
  }
  if (archive.centralOffset + archive.centralSize != DirectoryEnd(archive)) {
    *error = "unexpected records between the central directory and its end record";
    return false;
  }
  if (!Zip64EndAsNeeded(zip, archive)) {
    *error = "the archive's Zip64 end record is not where its count, directory size and offset need it";
    return false;
  }
  return true;
}
