// The builder's verify: the header is taken from the file, as the stub has it in its
// loaded image, and the preparation step, the entry-point check and the completeness
// test run through the host's Win32 seam; their boxes become the report. The PE checksum
// and the header's total size, which the stub does not look at, are checked last.
#include "builder/verify_image.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <vector>

#include "builder/file_write.h"
#include "builder/image_checksum.h"
#include "builder/pe_checksum.h"
#include "builder/pe_image.h"
#include "builder/zip_archive.h"
#include "control/abort_point.h"
#include "control/startup_state.h"
#include "image/message_catalog.h"
#include "image/self_check.h"
#include "platform/host/host_boxes.h"
#include "platform/host/host_drives.h"
#include "startup/prepare_image.h"

namespace {
const size_t kHeaderSearchLength = 256 << 10;
// ZIP records: the end record and a central record, their signatures and fixed lengths.
const uint32_t kEndMagic = 0x06054B50, kCentralMagic = 0x02014B50;
const size_t kEndLength = 22, kCentralLength = 46;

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

// The header's total size against the sum of the uncompressed sizes the central directory
// lists (held at 0xFFFFFFFF, as the builder stores it); the directory lies right before
// the end record. A spanned set keeps its directory on its last disk and is not looked at
// here; a directory the start-up checks would refuse is theirs to report.
bool TotalSizeHolds(const std::string& path, const SfxHeaderRecord& header, std::string* report) {
  if ((header.flags & FlagSpanned) || header.endRecordOffset == 0) return true;
  std::ifstream in(HostPath(path.c_str()), std::ios::binary);
  uint8_t end[kEndLength];
  if (!in.seekg(header.endRecordOffset) || !in.read(reinterpret_cast<char*>(end), sizeof end) ||
      Read32(end) != kEndMagic)
    return true;
  const uint32_t directorySize = Read32(end + 12);
  const size_t count = Read16(end + 10);
  if (directorySize > header.endRecordOffset) return true;
  std::vector<uint8_t> directory(directorySize);
  if (!in.seekg(header.endRecordOffset - directorySize) ||
      !in.read(reinterpret_cast<char*>(directory.data()), static_cast<std::streamsize>(directory.size())))
    return true;
  uint64_t sum = 0;
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    if (directory.size() - at < kCentralLength || Read32(&directory[at]) != kCentralMagic) return true;
    sum += Read32(&directory[at + 24]);
    at += kCentralLength + Read16(&directory[at + 28]) + Read16(&directory[at + 30]) + Read16(&directory[at + 32]);
    if (at > directory.size()) return true;
  }
  const uint64_t expected = sum > 0xFFFFFFFF ? 0xFFFFFFFF : sum;
  if (header.totalSize == expected) return true;
  *report = "the header's total size is " + std::to_string(header.totalSize) + " bytes, but the entries come to " +
            std::to_string(sum) + ": the file was changed after it was built";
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
  if (passed && !TotalSizeHolds(path, ReadSfxHeader(file, headerOffset), report)) passed = false;
  return passed;
}
