// The builder's verify: one extraction session opens the file through the stub's own
// preparation and start-up checks (host_extraction.h), whose boxes become the report;
// then the PE checksum, which the stub does not look at, and the test extraction, in the
// same session, so that each check runs once per file.
#include "builder/sfx/verify_image.h"

#include <errno.h>
#include <stdio.h>

#include <fstream>
#include <vector>

#include "builder/base/file_write.h"
#include "builder/pe/pe_checksum.h"
#include "builder/pe/pe_image.h"
#include "format/le_fields.h"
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
  bool passed = PeChecksumHolds(SessionFileHead(), path, report);
  if (passed && test) *tested = TestExtractInSession(test->password, test->observer);
  CloseSession();
  return passed;
}
