// The rewriter trusts the central directory for where each entry's data lies and how
// long it is, and the local header for the time (an encrypted entry with a descriptor is
// checked against it). Only an encrypted entry with a descriptor keeps one, signed.
#include "builder/zip/zip_rewrite.h"

#include <algorithm>

#include "builder/zip/archive_checks.h"
#include "builder/zip/entry_names.h"
#include "builder/zip/zip_output.h"
#include "format/le_fields.h"

namespace {
std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }

// Version 4.5 is what Zip64 fields need; an entry that asked for it only for the Zip64
// fields a rewrite leaves out asks for 2.0 (Deflate, folders, traditional encryption)
// after it. ZipOutput raises it again where Zip64 stays.
const uint16_t kZip64Version = 45;
const uint16_t kVersionWithoutZip64 = 20;

// A local size or CRC agrees when it equals the directory's, or is zero under flag 3.
bool Agrees(uint64_t local, uint64_t central, bool descriptor) { return local == central || (descriptor && local == 0); }

bool CheckEntryCanBeCopied(const ZipEntry& entry, std::string* error) {
  const bool descriptor = entry.localFlags & kFlagDescriptor;
  if (entry.localName != entry.name || entry.localMethod != entry.method ||
      (entry.localFlags & kFlagEncrypted) != (entry.flags & kFlagEncrypted) ||
      !Agrees(entry.localCompressedSize, entry.compressedSize, descriptor) ||
      !Agrees(entry.localUncompressedSize, entry.uncompressedSize, descriptor) ||
      !Agrees(entry.localCrc, entry.crc, descriptor)) {
    *error = Quoted(entry) + "its local header and the central directory disagree";
    return false;
  }
  return true;
}

// The extra field with the stored name's Unicode Path block in place of any other.
std::vector<uint8_t> WithStoredName(const std::vector<uint8_t>& extra, const StoredName& stored) {
  std::vector<uint8_t> kept = ExtraWithoutBlock(extra, kUnicodePathExtraId);
  kept.insert(kept.end(), stored.unicodePath.begin(), stored.unicodePath.end());
  return kept;
}

void MakeOutputEntry(const ZipEntry& entry, const StoredName& name, OutputEntry* out) {
  out->name = name.bytes;
  out->localExtra = WithStoredName(entry.localExtra, name);
  out->centralExtra = WithStoredName(entry.centralExtra, name);
  // Strong encryption flagged in the directory alone is kept, so that it is refused.
  out->flags = FlagsForStoredName(entry.localFlags | (entry.flags & kFlagStrongEncryption), name);
  // Format note: an encrypted entry written with a descriptor carries its time's high
  // byte as the password check, and the stub looks there only while flag 3 is set.
  if (!(out->flags & kFlagEncrypted)) out->flags &= static_cast<uint16_t>(~kFlagDescriptor);
  out->versionMadeBy = MadeByForStoredName(entry.versionMadeBy, name);
  const bool hadZip64 = HasExtraBlock(entry.localExtra, kZip64ExtraId) || HasExtraBlock(entry.centralExtra, kZip64ExtraId);
  out->versionNeeded = hadZip64 && entry.versionNeeded == kZip64Version ? kVersionWithoutZip64 : entry.versionNeeded;
  out->method = entry.method;
  out->time = entry.localTime;
  out->date = entry.localDate;
  out->crc = entry.crc;
  out->uncompressedSize = entry.uncompressedSize;
  out->internalAttributes = entry.internalAttributes;
  out->externalAttributes = entry.externalAttributes;
  out->comment = entry.comment;
}
}  // namespace

size_t UnrecordedPrefixLength(const std::vector<uint8_t>& zip) {
  size_t end;
  if (!FindEndRecord(zip, &end)) return 0;
  uint64_t size = Read32(&zip[end + 12]), offset = Read32(&zip[end + 16]);
  size_t directoryEnd = end, zip64Shift = 0;
  // A Zip64 archive's directory ends at its Zip64 end record, which lies right before its
  // locator; the locator's offset for it is moved by the same prefix as the directory's.
  if (end >= kZip64LocatorSize + kZip64EndRecordSize &&
      Read32(&zip[end - kZip64LocatorSize]) == kZip64LocatorSignature) {
    const size_t locator = end - kZip64LocatorSize, record = locator - kZip64EndRecordSize;
    const uint64_t recorded = Read64(&zip[locator + 8]);
    if (Read32(&zip[record]) != kZip64EndRecordSignature || recorded >= record) return 0;
    size = Read64(&zip[record + 40]);
    offset = Read64(&zip[record + 48]);
    directoryEnd = record;
    zip64Shift = static_cast<size_t>(record - recorded);
  }
  if (size > directoryEnd || offset + size >= directoryEnd) return 0;
  size_t start = static_cast<size_t>(directoryEnd - size);
  bool central = size == 0 || (start + 4 <= zip.size() && Read32(&zip[start]) == kCentralHeaderSignature);
  if (!central || (zip64Shift != 0 && zip64Shift != start - offset)) return 0;
  return static_cast<size_t>(start - offset);
}

bool RewriteArchive(const std::vector<uint8_t>& zip, const ZipArchive& archive, const ArchiveNames& names,
                    const ZipInputOptions& input, int codePage, std::vector<uint8_t>* clean,
                    std::vector<RecompressedEntry>* recompressed, std::string* error) {
  std::vector<size_t> inFileOrder;
  for (size_t i = 0; i < archive.entries.size(); ++i) {
    if (!CheckEntryCanBeCopied(archive.entries[i], error)) return false;
    inFileOrder.push_back(i);
  }
  std::stable_sort(inFileOrder.begin(), inFileOrder.end(), [&](size_t a, size_t b) {
    return archive.entries[a].localHeaderOffset < archive.entries[b].localHeaderOffset;
  });
  ZipOutput output;
  output.Reserve(zip.size());
  for (size_t i : inFileOrder) {
    const ZipEntry& entry = archive.entries[i];
    OutputEntry out;
    MakeOutputEntry(entry, names.stored[i], &out);
    if (IsRecompressed(entry)) {
      std::vector<uint8_t> stored;
      if (!RecompressEntry(zip, entry, input, codePage, &out, &stored, error) ||
          !output.Add(out, stored.data(), stored.size(), error))
        return false;
      recompressed->push_back(RecompressedEntry{names.meant[i], RealMethod(entry)});
      continue;
    }
    if (!output.Add(out, zip.data() + entry.dataOffset, entry.compressedSize, error)) return false;
  }
  return output.Finish(archive.comment, clean, error);
}

bool MakeArchiveWalkable(std::vector<uint8_t>* zip, int codePage, ZipArchive* archive,
                         std::vector<std::string>* warnings, std::string* error) {
  RewriteNotes notes;
  bool walkable = MakeArchiveWalkable(zip, codePage, ZipInputOptions(), archive, &notes, error);
  *warnings = notes.warnings;
  return walkable;
}

bool MakeArchiveWalkable(std::vector<uint8_t>* zip, int codePage, const ZipInputOptions& input, ZipArchive* archive,
                         RewriteNotes* notes, std::string* error) {
  *notes = RewriteNotes();
  if (size_t trailing = TrailingBytesLength(*zip)) zip->resize(zip->size() - trailing);
  if (size_t prefix = UnrecordedPrefixLength(*zip)) zip->erase(zip->begin(), zip->begin() + prefix);
  if (!ReadZipArchive(*zip, archive, error)) return false;
  ArchiveNames names;
  if (!NameArchiveEntries(*archive, codePage, input.nameCharset, &names, error)) return false;
  notes->warnings = names.warnings;
  for (const ZipEntry& entry : archive->entries)
    if (!(IsRecompressed(entry) ? CheckEntryCanBeRecompressed(entry, input, error)
                                : CheckEntryCanBeDecoded(entry, error)))
      return false;
  std::string notWalkable;
  bool walkable = CheckArchiveForStub(*zip, *archive, &notWalkable);
  for (size_t i = 0; i < archive->entries.size(); ++i)
    walkable = walkable && IsNameStoredAsIs(archive->entries[i], names.meant[i], names.stored[i]);
  if (walkable) return true;

  std::vector<uint8_t> clean;
  if (!RewriteArchive(*zip, *archive, names, input, codePage, &clean, &notes->recompressed, error)) return false;
  zip->swap(clean);
  return ReadZipArchive(*zip, archive, error) && CheckArchiveForStub(*zip, *archive, error);
}
