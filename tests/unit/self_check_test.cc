// The stub's own checksum test, run on the host over real files: a sealed image passes,
// and every kind of damage ends in the header-corrupt box with the abort code.
#include "image/self_check.h"

#include <gtest/gtest.h>
#include <string.h>

#include <functional>

#include "builder/sfx/image_checksum.h"
#include "control/abort_point.h"
#include "control/messages.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "extract/extract_state.h"
#include "platform/host/host_boxes.h"
#include "unit/image_fixture.h"
#include "unit/test_files.h"

namespace {
// Runs the start-up checks on `bytes` as the program's own file; returns the abort code
// (0 when the image passed) and leaves the boxes recorded.
int CheckImage(const std::vector<uint8_t>& bytes) {
  // One temporary folder serves every call, so each check overwrites the same file.
  static TempDir dir;
  WriteBytes(dir.File("image.exe"), bytes);
  strcpy(ProgramPath, dir.File("image.exe").c_str());
  long headerOffset = FindSfxHeader(bytes, bytes.size());
  // Without a magic the header is read from offset 0, so a file that has lost its header still
  // goes through the checks.
  SfxHeader = ReadSfxHeader(bytes, headerOffset < 0 ? 0 : headerOffset);
  ResetHostBoxes();
  BuildCrcTable();
  // Zero marks the file as unopened, so an abort while opening it leaves nothing to close.
  ArchiveFile = 0;

  AbortTarget target;
  PushAbortTarget(&target);
  // An abort jumps back here with a non-zero return value; the file is closed if it was opened,
  // and the recorded abort code is returned.
  if (__builtin_setjmp(target.jumpBuffer)) {
    if (ArchiveFile > 0) _lclose(ArchiveFile);
    return AbortPoint.code;
  }
  OpenOwnFile();
  VerifyImageChecksum(SfxHeader.archiveStart, SfxHeader.imageChecksum, SfxHeader.magic);
  // Passing pops the target and closes the file before reporting 0.
  PopAbortTarget(&target);
  _lclose(ArchiveFile);
  return 0;
}

std::vector<uint8_t> Sealed(uint32_t flags, const std::function<void(FakeImage*)>& change = nullptr) {
  FakeImage image = MakeFakeImage(flags);
  // The change is applied before sealing, so the checksum covers it.
  if (change) change(&image);
  std::string error;
  EXPECT_TRUE(SealImageChecksum(&image.bytes, &error)) << error;
  return image.bytes;
}

bool ShowedHeaderCorrupt() {
  // Exactly one box must show, with the header-corrupt text, the OK button and the error icon.
  return RecordedBoxes().size() == 1 && RecordedBoxes()[0].text == HeaderCorruptText &&
         RecordedBoxes()[0].type == static_cast<UINT>(MB_OK | MB_ICONERROR);
}
}  // namespace

TEST(SelfCheck, SealedImagesPass) {
  // The checksum from the start and the one after the PE headers both pass when sealed.
  for (uint32_t flags : {0u, static_cast<uint32_t>(FlagChecksumAfterHeaders)}) {
    EXPECT_EQ(CheckImage(Sealed(flags)), 0) << flags;
    EXPECT_TRUE(RecordedBoxes().empty());
  }
}

TEST(SelfCheck, DamageShowsHeaderCorrupt) {
  const size_t headerAt = 0x200;
  struct Case {
    const char* what;
    uint32_t flags;
    std::function<void(std::vector<uint8_t>*)> damage;
  } cases[] = {
      {"a changed code byte", 0, [](auto* b) { (*b)[0x150] ^= 1; }},
      {"a changed PE time stamp without the flag", 0, [](auto* b) { (*b)[kFakeNewHeader + 8] ^= 1; }},
      {"a changed section table with the flag", FlagChecksumAfterHeaders,
       [](auto* b) { (*b)[kFakeNewHeader + 248] ^= 1; }},
      {"a changed info block", FlagChecksumAfterHeaders, [](auto* b) { (*b)[0x3FF] ^= 1; }},
      {"a changed header field", 0, [](auto* b) { (*b)[headerAt + 24] ^= 1; }},
      {"a file cut before the archive start", 0, [](auto* b) { b->resize(0x3F0); }},
      {"the archive start below the magic's length", 0,
       [](auto* b) { (*b)[headerAt + 12] = 7, (*b)[headerAt + 13] = 0; }},
      {"the PE headers ending beyond the archive start", FlagChecksumAfterHeaders,
       [](auto* b) { (*b)[61] = 0x7F; }},
  };
  // Each case seals a fresh image and then damages it; for example, setting byte 61, the high byte
  // of the PE header's 16-bit offset at 60, to 0x7F puts the PE headers at 0x7Fxx, far beyond the
  // archive start.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Sealed(c.flags);
    c.damage(&bytes);
    EXPECT_EQ(CheckImage(bytes), kAbortFailed) << c.what;
    EXPECT_TRUE(ShowedHeaderCorrupt()) << c.what;
  }
}

TEST(SelfCheck, ChecksumWithTheFlagSurvivesRewrittenPeHeaders) {
  std::vector<uint8_t> bytes = Sealed(FlagChecksumAfterHeaders);
  // With the flag, changes to the DOS header at 0x10, the PE time stamp and the PE checksum field,
  // at offset 64 of the optional header that starts 24 bytes in, do not fail the check.
  for (size_t offset : {size_t{0x10}, size_t{kFakeNewHeader + 8}, size_t{kFakeNewHeader + 88}}) bytes[offset] ^= 0x5A;
  EXPECT_EQ(CheckImage(bytes), 0);
}

TEST(SelfCheck, TheFirstCopyOfTheMagicIsTheHeader) {
  // A second copy after the header is data; the checksum field of the first counts as zero.
  std::vector<uint8_t> bytes = Sealed(0, [](FakeImage* image) {
    // The header's first 12 bytes are copied to 0x300 before sealing, so the copy is sealed in as
    // ordinary data.
    memcpy(image->bytes.data() + 0x300, image->bytes.data() + image->headerOffset, 12);
  });
  EXPECT_EQ(CheckImage(bytes), 0);
}

TEST(SelfCheck, MissingFileShowsHeaderCorrupt) {
  strcpy(ProgramPath, "/nonexistent/folder/x.exe");
  ResetHostBoxes();
  AbortTarget target;
  PushAbortTarget(&target);
  // setjmp returns 0 on the first pass; OpenOwnFile on a missing file must abort and land back
  // here with a non-zero value, which skips the FAIL.
  if (__builtin_setjmp(target.jumpBuffer) == 0) {
    OpenOwnFile();
    PopAbortTarget(&target);
    FAIL() << "opening a missing file returned";
  }
  EXPECT_TRUE(ShowedHeaderCorrupt());
}
