// The builder's verify: the header is taken from the file, as the stub has it in its
// loaded image, and the preparation step, the entry-point check and the completeness
// test run through the host's Win32 seam; their boxes become the report. The PE checksum,
// which the stub does not look at, is checked last.
#include "builder/sfx/verify_image.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <vector>

#include "builder/base/file_write.h"
#include "builder/sfx/image_checksum.h"
#include "builder/pe/pe_checksum.h"
#include "builder/pe/pe_image.h"
#include "control/abort_point.h"
#include "control/startup_state.h"
#include "format/le_fields.h"
#include "image/message_catalog.h"
#include "image/self_check.h"
#include "platform/host/host_boxes.h"
#include "platform/host/host_drives.h"
#include "startup/prepare_image.h"

namespace {
const size_t kHeaderSearchLength = 256 << 10;

// Runs the checks; false when one of them failed.
bool RunStartupChecks() {
  AbortTarget target;
  PushAbortTarget(&target);
  if (__builtin_setjmp(target.jumpBuffer)) return false;
  PrepareImage();
  PopAbortTarget(&target);
  return true;
}

void AllocateTextBuffers() {
  CaptionText = static_cast<LPSTR>(GlobalAlloc(GPTR, kCaptionTextSize));
  InfoText = static_cast<LPSTR>(GlobalAlloc(GPTR, kInfoTextSize));
  MessageBuffer = static_cast<LPSTR>(GlobalAlloc(GPTR, kMessageBufferSize));
  UnzipFolder[0] = 0;
}

void ReleaseEverything() {
  FreeWorkBuffers();
  FreeMessageCatalog();
  for (LPSTR* text : {&CaptionText, &InfoText, &MessageBuffer, &StartupQuestion}) {
    if (*text) GlobalFree(*text);
    *text = nullptr;
  }
}

// A file whose stub has resources was sealed with its PE checksum as the very last step,
// so any other value means the file changed since. Files from builders before that have
// no resources and a stale checksum (the linker's, made wrong by the entry-point stamp):
// theirs is not looked at, so they still pass as they did. 0 means none was written.
// `file` is the file's beginning, which holds the stub; the sum is taken over the whole
// file, read again in blocks.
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

bool VerifySelfExtractor(const std::string& path, std::string* report) {
  errno = 0;
  std::ifstream in(HostPath(path.c_str()), std::ios::binary);
  if (!in) {
    *report = CannotMessage("read", path, errno);
    return false;
  }
  // The header lies in the stub, in the file's first 32 KiB; the archive after it is read
  // by the checks themselves (reading the whole file here made verify slower than extract).
  std::vector<uint8_t> file(kHeaderSearchLength);
  in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
  file.resize(static_cast<size_t>(in.gcount()));
  long headerOffset = FindSfxHeader(file, file.size());
  if (headerOffset < 0) {
    *report = "no self-extractor header in " + path;
    return false;
  }
  if (path.size() >= 261) {
    *report = "the path is longer than the 260 characters the checks take";
    return false;
  }
  SfxHeader = ReadSfxHeader(file, headerOffset);
  strcpy(ProgramPath, path.c_str());
  ResetHostBoxes();
  AllocateTextBuffers();

  bool passed = RunStartupChecks();
  if (passed && !CheckEntryPoint()) {
    report->assign(MessageText(MsgDamaged));
    passed = false;
  } else if (passed && SfxHeader.complete == 0) {
    report->assign(MessageText(MsgIncompleteImage));
    passed = false;
  } else if (!passed) {
    report->assign(RecordedBoxes().empty() ? "start-up was abandoned" : RecordedBoxes().back().text);
  }
  ReleaseEverything();
  if (passed && !PeChecksumHolds(file, path, report)) passed = false;
  return passed;
}
