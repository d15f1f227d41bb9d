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

std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }

std::string Pair(const ZipEntry& first, const ZipEntry& second) {
  return "entries \"" + first.name + "\" and \"" + second.name + "\" ";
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
  if (entry.localFlags & kFlagDescriptor) {
    size_t at = entry.dataOffset + entry.compressedSize;
    if (at + kDescriptorSize > zip.size() || Read32(&zip[at]) != kDescriptorSignature) {
      *error = Quoted(entry) + "its data descriptor has no signature";
      return false;
    }
  }
  return true;
}

size_t EntryEnd(const ZipEntry& entry) {
  return entry.dataOffset + entry.compressedSize + ((entry.localFlags & kFlagDescriptor) ? kDescriptorSize : 0);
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
  if (archive.centralOffset + size_t{archive.centralSize} != archive.endRecordOffset) {
    *error = "unexpected records between the central directory and its end record";
    return false;
  }
  return true;
}
