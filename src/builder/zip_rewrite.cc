// The rewriter trusts the central directory for where each entry's data lies and how
// long it is, and the local header for the time (an encrypted entry with a descriptor is
// checked against it). Only an encrypted entry with a descriptor keeps one, signed.
#include "builder/zip_rewrite.h"

#include <algorithm>

#include "builder/archive_checks.h"
#include "builder/code_page.h"
#include "builder/zip_output.h"

namespace {
const uint32_t kCentralSignature = 0x02014B50;
const uint16_t kFlagUtf8 = 0x0800;
// Blocks of this id are dropped from both extra fields of an entry whose name is converted to the
// code page.
const uint16_t kUnicodePathExtra = 0x7075;

std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }

// The extra field without the blocks of one id.
std::vector<uint8_t> WithoutBlock(const std::vector<uint8_t>& extra, uint16_t id) {
  // Walks blocks of a two-byte id and a two-byte length; a block whose length runs past the field
  // is cut there, and a tail under four bytes is kept. A six-byte block of another id followed by
  // an empty Unicode Path block yields the six bytes.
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

// A local size or CRC agrees when it equals the directory's, or is zero under flag 3.
bool Agrees(uint32_t local, uint32_t central, bool descriptor) { return local == central || (descriptor && local == 0); }

// Runs for every entry before anything is written, so a disagreement fails the rewrite with no
// partial output.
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

bool MakeOutputEntry(const std::vector<uint8_t>& zip, const ZipEntry& entry, int codePage, OutputEntry* out,
                     std::string* error) {
  const uint8_t* local = &zip[entry.localHeaderOffset];
  const uint8_t* central = &zip[entry.centralRecordOffset];
  out->name = entry.name;
  out->localExtra = entry.localExtra;
  out->centralExtra = entry.centralExtra;
  out->flags = entry.localFlags;
  if (NameNeedsConversion(entry)) {
    if (!ConvertToCodePage(entry.name, codePage, &out->name, error)) {
      *error = Quoted(entry) + *error;
      return false;
    }
    out->localExtra = WithoutBlock(out->localExtra, kUnicodePathExtra);
    out->centralExtra = WithoutBlock(out->centralExtra, kUnicodePathExtra);
  }
  // Cleared for every entry: a name left as it is is either ASCII or was not flagged, and a
  // converted one is in the code page.
  out->flags &= static_cast<uint16_t>(~kFlagUtf8);
  // Format note: an encrypted entry written with a descriptor carries its time's high
  // byte as the password check, and the stub looks there only while flag 3 is set.
  if (!(out->flags & kFlagEncrypted)) out->flags &= static_cast<uint16_t>(~kFlagDescriptor);
  out->versionMadeBy = entry.versionMadeBy;
  out->versionNeeded = entry.versionNeeded;
  out->method = entry.method;
  out->time = Read16(local + 10);
  out->date = Read16(local + 12);
  out->crc = entry.crc;
  out->uncompressedSize = entry.uncompressedSize;
  out->internalAttributes = Read16(central + 36);
  out->externalAttributes = entry.externalAttributes;
  // The comment follows the 46-byte fixed record, the name (length at 28) and the extra field
  // (length at 30); an 8-byte name and a 24-byte extra put it at 78, with its length at 32.
  size_t commentAt = 46 + Read16(central + 28) + Read16(central + 30);
  out->comment.assign(reinterpret_cast<const char*>(central + commentAt), Read16(central + 32));
  return true;
}
}  // namespace

size_t UnrecordedPrefixLength(const std::vector<uint8_t>& zip) {
  size_t end;
  if (!FindEndRecord(zip, &end)) return 0;
  uint32_t size = Read32(&zip[end + 12]), offset = Read32(&zip[end + 16]);
  // The directory must fit before the end record; the sum is taken in 64 bits so a large offset
  // cannot wrap past the test.
  if (size > end || uint64_t{offset} + size >= end) return 0;
  // The directory is taken to end right at the end record. Example: a 100-byte directory before an
  // end record at 1300 with a recorded offset of 1000 starts at 1200, so 200 bytes lie in front.
  size_t start = end - size;
  bool central = size == 0 || (start + 4 <= zip.size() && Read32(&zip[start]) == kCentralSignature);
  return central ? start - offset : 0;
}

bool NameNeedsConversion(const ZipEntry& entry) {
  return !IsAscii(entry.name) && ((entry.flags & kFlagUtf8) || IsUtf8(entry.name));
}

bool RewriteArchive(const std::vector<uint8_t>& zip, const ZipArchive& archive, int codePage,
                    std::vector<uint8_t>* clean, std::string* error) {
  std::vector<const ZipEntry*> inFileOrder;
  for (const ZipEntry& entry : archive.entries) {
    if (!CheckEntryCanBeCopied(entry, error)) return false;
    inFileOrder.push_back(&entry);
  }
  // Stable, so entries sharing a local header offset keep their directory order; the output
  // follows the order the data lies in the file.
  std::stable_sort(inFileOrder.begin(), inFileOrder.end(),
                   [](const ZipEntry* a, const ZipEntry* b) { return a->localHeaderOffset < b->localHeaderOffset; });
  ZipOutput output;
  for (const ZipEntry* entry : inFileOrder) {
    OutputEntry out;
    if (!MakeOutputEntry(zip, *entry, codePage, &out, error) ||
        !output.Add(out, zip.data() + entry->dataOffset, entry->compressedSize, error))
      return false;
  }
  return output.Finish(archive.comment, clean, error);
}

bool MakeArchiveWalkable(std::vector<uint8_t>* zip, int codePage, ZipArchive* archive, std::string* error) {
  if (size_t trailing = TrailingBytesLength(*zip)) zip->resize(zip->size() - trailing);
  if (size_t prefix = UnrecordedPrefixLength(*zip)) zip->erase(zip->begin(), zip->begin() + prefix);
  if (!ReadZipArchive(*zip, archive, error)) return false;
  std::string notWalkable;
  // The reason is discarded: failing here only sends the archive through RewriteArchive, and the
  // check after it reports its own error.
  bool walkable = CheckArchiveForStub(*zip, *archive, &notWalkable);
  for (const ZipEntry& entry : archive->entries) walkable = walkable && !NameNeedsConversion(entry);
  if (walkable) return true;

  std::vector<uint8_t> clean;
  if (!RewriteArchive(*zip, *archive, codePage, &clean, error)) return false;
  zip->swap(clean);
  // The rewritten bytes are read and checked again, so an archive still unwalkable fails with the
  // check's message; archive then describes the new bytes.
  return ReadZipArchive(*zip, archive, error) && CheckArchiveForStub(*zip, *archive, error);
}
