// Builds the bytes of a self-extractor. The same inputs always give the same bytes.
#include "builder/sfx_builder.h"

#include "builder/archive_checks.h"
#include "builder/image_checksum.h"
#include "builder/zip_archive.h"
#include "builder/zip_rewrite.h"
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

// Moves every offset of the directory by `shift`, so that the archive is also a valid
// ZIP for other tools when it no longer starts at offset 0.
void ShiftDirectory(const ZipArchive& archive, uint32_t shift, uint8_t* zip) {
  for (const ZipEntry& entry : archive.entries)
    Write32(zip + entry.centralRecordOffset + 42, entry.localHeaderOffset + shift);
  Write32(zip + archive.endRecordOffset + 16, archive.centralOffset + shift);
}
}  // namespace

bool BuildSelfExtractor(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& input, SfxOptions options,
                        std::vector<uint8_t>* out, std::string* error) {
  // A streamed archive, one behind other data or one with UTF-8 names is rewritten first.
  std::vector<uint8_t> zip = input;
  ZipArchive archive;
  if (!MakeArchiveWalkable(&zip, options.codePage, &archive, error)) return false;

  uint64_t totalSize = 0;
  for (const ZipEntry& entry : archive.entries) {
    totalSize += entry.uncompressedSize;
    if (entry.flags & kFlagEncrypted) options.passwordProtected = true;
  }

  std::vector<uint8_t> infoBlock;
  if (!MakeInfoBlock(options, &infoBlock, error)) return false;

  long headerOffset = FindSfxHeader(stub, stub.size());
  uint32_t entryPoint = 0;
  if (headerOffset < 0 || !EntryPointOf(stub, &entryPoint)) {
    *error = "the embedded stub has no header record or no PE headers";
    return false;
  }
  const uint64_t infoOffset = stub.size();
  const uint64_t archiveStart = infoOffset + infoBlock.size();
  if (archiveStart + zip.size() > kLargestSelfExtractor) {
    *error = "the self-extractor would be larger than 2 GiB";
    return false;
  }

  out->assign(stub.begin(), stub.end());
  out->insert(out->end(), infoBlock.begin(), infoBlock.end());
  out->insert(out->end(), zip.begin(), zip.end());
  ShiftDirectory(archive, static_cast<uint32_t>(archiveStart), out->data() + archiveStart);

  SfxHeaderRecord header = ReadSfxHeader(*out, headerOffset);
  header.imageChecksum = 0;
  header.archiveStart = static_cast<DWORD>(archiveStart);
  header.infoOffset = static_cast<DWORD>(infoOffset);
  header.endRecordOffset = static_cast<DWORD>(archiveStart + archive.endRecordOffset);
  // Progress is measured against this sum; past 4 GiB it is held at the largest value.
  header.totalSize = static_cast<DWORD>(totalSize > 0xFFFFFFFF ? 0xFFFFFFFF : totalSize);
  header.flags = FlagsFor(options);
  header.complete = kCompleteMark;
  header.entryPoint = entryPoint;
  WriteSfxHeader(out, headerOffset, header);
  return options.noChecksum || SealImageChecksum(out, error);
}
