// Builds the bytes of a self-extractor. The same inputs always give the same bytes.
#include "builder/sfx/sfx_builder.h"

#include <utility>

#include "builder/zip/archive_checks.h"
#include "builder/sfx/image_checksum.h"
#include "builder/sfx/installer_options.h"
#include "builder/sfx/stored_catalog.h"
#include "builder/pe/pe_checksum.h"
#include "builder/zip/zip_archive.h"
#include "builder/zip/zip_output.h"
#include "builder/zip/zip_rewrite.h"
#include "format/le_fields.h"
#include "image/self_check.h"

namespace {
const uint16_t kCompleteMark = 0xFFFF;

bool EntryPointOf(const std::vector<uint8_t>& stub, uint32_t* entryPoint) {
  if (stub.size() < kNewHeaderOffsetField + 4) return false;
  size_t peHeader = Read32(&stub[kNewHeaderOffsetField]);
  if (peHeader + kPeHeadersLength > stub.size() || Read32(&stub[peHeader]) != 0x00004550) return false;
  *entryPoint = Read32(&stub[peHeader + 40]);
  return true;
}
}  // namespace

bool PrepareProgram(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& input, const SfxOptions& chosen,
                    ProgramParts* parts, std::string* error) {
  // A streamed archive, one behind other data or one whose names are not stored as the
  // self-extractor stores them (stub_texts.h) is rewritten first.
  parts->zip = input;
  parts->options = chosen;
  RewriteNotes rewrite;
  if (!MakeArchiveWalkable(&parts->zip, chosen.codePage, chosen.zipInput, &parts->archive, &rewrite, error))
    return false;
  parts->warnings = rewrite.warnings;
  parts->recompressed = rewrite.recompressed;

  parts->totalSize = 0;
  for (const ZipEntry& entry : parts->archive.entries) {
    parts->totalSize += entry.uncompressedSize;
    if (entry.flags & kFlagEncrypted) parts->options.passwordProtected = true;
  }

  if (!parts->options.runProgram.empty() && !StoreRunCommand(parts->archive, &parts->options, error)) return false;

  std::vector<uint8_t> infoBlock;
  if (!MakeInfoBlock(parts->options, &infoBlock, error)) return false;

  parts->headerOffset = FindSfxHeader(stub, stub.size());
  if (parts->headerOffset < 0 || !EntryPointOf(stub, &parts->entryPoint)) {
    *error = "the embedded stub has no header record or no PE headers";
    return false;
  }
  parts->image = stub;
  if (chosen.requireAdministrator && !RequestAdministrator(&parts->image, error)) return false;
  const std::vector<uint8_t> catalog = StoredCatalogBytes();
  parts->catalogOffset = stub.size();
  parts->image.insert(parts->image.end(), catalog.begin(), catalog.end());
  parts->infoOffset = parts->image.size();
  parts->image.insert(parts->image.end(), infoBlock.begin(), infoBlock.end());
  return true;
}

bool SealProgram(const ProgramParts& parts, uint64_t endRecordOffset, uint32_t extraFlags, std::vector<uint8_t>* out,
                 std::string* error) {
  SfxHeaderRecord header = ReadSfxHeader(*out, parts.headerOffset);
  header.imageChecksum = 0;
  header.archiveStart = static_cast<DWORD>(parts.image.size());
  header.infoOffset = static_cast<DWORD>(parts.infoOffset);
  header.catalogOffset = static_cast<DWORD>(parts.catalogOffset);
  // Both in full: the high parts are 0 below 4 GiB, as earlier builders left them.
  // Progress is measured against the total size.
  header.endRecordOffset = static_cast<DWORD>(endRecordOffset);
  header.endRecordOffsetHigh = static_cast<DWORD>(endRecordOffset >> 32);
  header.totalSize = static_cast<DWORD>(parts.totalSize);
  header.totalSizeHigh = static_cast<DWORD>(parts.totalSize >> 32);
  header.flags = FlagsFor(parts.options) | extraFlags;
  header.complete = kCompleteMark;
  header.entryPoint = parts.entryPoint;
  WriteSfxHeader(out, parts.headerOffset, header);
  if (!parts.options.noChecksum && !SealImageChecksum(out, error)) return false;
  // The PE checksum sums every byte of the file, the image checksum included: it comes last.
  return SealPeChecksum(out, error);
}

bool BuildSelfExtractor(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& input, SfxOptions options,
                        std::vector<uint8_t>* out, std::string* error) {
  BuildNotes notes;
  return BuildSelfExtractor(stub, input, options, out, &notes, error);
}

bool BuildSelfExtractor(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& input, SfxOptions options,
                        std::vector<uint8_t>* out, BuildNotes* notes, std::string* error) {
  ProgramParts parts;
  if (!PrepareProgram(stub, input, options, &parts, error)) return false;
  notes->warnings = parts.warnings;
  notes->recompressed = parts.recompressed;
  // The archive follows the image, so that it is also a valid ZIP for other tools.
  *out = parts.image;
  uint64_t endRecordOffset = 0;
  if (!AppendMovedArchive(parts.zip, parts.archive, out, &endRecordOffset, error) ||
      !SealProgram(parts, endRecordOffset, 0, out, error))
    return false;
  notes->archive = std::move(parts.archive);
  return true;
}
