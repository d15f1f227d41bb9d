// The builder's verify: one extraction session opens the file through the stub's own
// preparation and start-up checks (host_extraction.h), whose boxes become the report;
// then the PE checksum and the header's total size, which the stub does not look at, and
// the test extraction, in the same session, so that each check runs once per file.
#include "builder/sfx/verify_image.h"

#include <errno.h>
#include <stdio.h>

#include <fstream>
#include <vector>

#include "builder/base/file_write.h"
#include "builder/pe/pe_checksum.h"
#include "builder/pe/pe_image.h"
#include "format/le_fields.h"
#include "format/zip_format.h"
#include "image/sfx_header.h"
#include "control/startup_state.h"
#include "platform/host/host_drives.h"

namespace {

// A file whose stub has resources was sealed with its PE checksum as the very last step,
// so any other value means the file changed since. Files from builders before that have
// no resources and a stale checksum (the linker's, made wrong by the entry-point stamp):
// theirs is not looked at, so they still pass as they did. 0 means none was written.
// `file` is the file's beginning, which holds the stub; the sum is taken over the whole
// file, read in blocks.
bool PeChecksumHolds(const std::vector<uint8_t>& file, const std::string& path, std::string* report) {
  size_t field = 0;
  if (!FindPeChecksumField(file, &field)) return true;  // the start-up checks refuse such a file
  PeImage image;
  std::string ignored;
  if (!ReadPeImage(file, &image, &ignored) || ReadDataDirectory(file, image, kResourceDirectory).size == 0)
    return true;
  const uint32_t stored = Read32(&file[field]);
  if (stored == 0) return true;
  std::ifstream in(HostPath(path.c_str()), std::ios::binary);
  uint32_t computed = 0;
  if (!in || !ComputeStreamPeChecksum(in, stored, &computed)) {
    *report = CannotMessage("read", path, errno);
    return false;
  }
  if (stored == computed) return true;
  char text[160];
  snprintf(text, sizeof text,
           "the PE checksum is 0x%08x, but the file sums to 0x%08x: it was changed after it was built", stored,
           computed);
  *report = text;
  return false;
}

// An entry's uncompressed size from its central record at record: the record's field, or
// where that holds 0xFFFFFFFF the first value of the Zip64 block in its extra field.
bool CentralUncompressedSize(const std::vector<uint8_t>& directory, size_t record, uint64_t* size) {
  *size = Read32(&directory[record + 24]);
  if (*size != 0xFFFFFFFF) return true;
  size_t at = record + kCentralHeaderSize + Read16(&directory[record + 28]);
  const size_t end = at + Read16(&directory[record + 30]);
  for (; at + 4 <= end && end <= directory.size(); at += 4 + Read16(&directory[at + 2]))
    if (Read16(&directory[at]) == 0x0001 && Read16(&directory[at + 2]) >= 8 && at + 12 <= end) {
      *size = Read64(&directory[at + 4]);
      return true;
    }
  return false;
}

// The header's total size against the sum of the uncompressed sizes the central directory
// lists, with the header's high part; the directory lies right before the end record, or
// before the Zip64 end record that the end record defers to. A spanned set keeps its
// directory on its last disk and is not looked at here; a directory the start-up checks
// would refuse is theirs to report.
bool TotalSizeHolds(const std::string& path, const SfxHeaderRecord& header, std::string* report) {
  const uint64_t endRecord = EndRecordPosition(header);
  if ((header.flags & FlagSpanned) || endRecord == 0) return true;
  std::ifstream in(HostPath(path.c_str()), std::ios::binary);
  uint8_t end[kEndRecordSize];
  if (!in.seekg(static_cast<std::streamoff>(endRecord)) || !in.read(reinterpret_cast<char*>(end), sizeof end) ||
      Read32(end) != kEndRecordSignature)
    return true;
  uint64_t directorySize = Read32(end + 12);
  uint64_t count = Read16(end + 10);
  uint64_t directoryEnd = endRecord;
  if (directorySize == 0xFFFFFFFF || count == 0xFFFF || Read32(end + 16) == 0xFFFFFFFF) {
    // The locator right before the end record gives the Zip64 end record's file offset.
    uint8_t locator[20], zip64End[56];
    if (endRecord < sizeof locator || !in.seekg(static_cast<std::streamoff>(endRecord - sizeof locator)) ||
        !in.read(reinterpret_cast<char*>(locator), sizeof locator) || Read32(locator) != 0x07064B50)
      return true;
    directoryEnd = Read64(locator + 8);
    if (directoryEnd >= endRecord || !in.seekg(static_cast<std::streamoff>(directoryEnd)) ||
        !in.read(reinterpret_cast<char*>(zip64End), sizeof zip64End) || Read32(zip64End) != 0x06064B50)
      return true;
    count = Read64(zip64End + 32);
    directorySize = Read64(zip64End + 40);
  }
  if (directorySize > directoryEnd) return true;
  std::vector<uint8_t> directory(directorySize);
  if (!in.seekg(static_cast<std::streamoff>(directoryEnd - directorySize)) ||
      !in.read(reinterpret_cast<char*>(directory.data()), static_cast<std::streamsize>(directory.size())))
    return true;
  uint64_t sum = 0;
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t size = 0;
    if (directory.size() - at < kCentralHeaderSize || Read32(&directory[at]) != kCentralHeaderSignature ||
        !CentralUncompressedSize(directory, at, &size))
      return true;
    sum += size;
    at += kCentralHeaderSize + Read16(&directory[at + 28]) + Read16(&directory[at + 30]) + Read16(&directory[at + 32]);
    if (at > directory.size()) return true;
  }
  // Earlier builders held a sum past 4 GiB at 0xFFFFFFFF, without a high part.
  const uint64_t total = TotalSizeOf(header);
  if (total == sum || (header.totalSizeHigh == 0 && total == 0xFFFFFFFF && sum > 0xFFFFFFFF)) return true;
  *report = "the header's total size is " + std::to_string(total) + " bytes, but the entries come to " +
            std::to_string(sum) + ": the file was changed after it was built";
  return false;
}
}  // namespace

bool VerifySelfExtractor(const std::string& path, std::string* report, const VerifyTest* test,
                         TestExtractionSummary* tested) {
  errno = 0;
  if (!std::ifstream(HostPath(path.c_str()), std::ios::binary)) {
    *report = CannotMessage("read", path, errno);
    return false;
  }
  // The session reads the file's beginning for the header and runs the start-up checks,
  // once; the archive after it is read by the checks and the test extraction themselves
  // (reading the whole file here made verify slower than extract).
  UnzipFolder[0] = 0;
  if (!OpenSelfExtractorSession(path, report)) return false;
  bool passed = PeChecksumHolds(SessionFileHead(), path, report) && TotalSizeHolds(path, SfxHeader, report);
  if (passed && test) *tested = TestExtractInSession(test->password, test->observer, test->run);
  CloseSession();
  return passed;
}
