// The real stub under Wine checks its own image: a wrong checksum ends it with the
// header-corrupt box (no owner, error icon) and exit code 0; the right one, computed
// from offset 0 or after the PE headers, lets start-up go on to its next check, which
// finds the bare stub incomplete.
#include <gtest/gtest.h>

#include "builder/sfx/image_checksum.h"
#include "builder/pe/pe_checksum.h"
#include "builder/sfx/stub_image.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
const char kHeaderCorrupt[] =
    "Tarvex Self-Extractor header corrupt.  Possible cause:  bad disk or file transfer error";
const char kIncomplete[] = "This is an incomplete self-extractor;\nplease re-create the file and try again.";

// The bare stub with the archive start set to its end, sealed with or without the flag.
std::vector<uint8_t> SealedStub(bool afterHeaders) {
  std::vector<uint8_t> file(StubImage, StubImage + StubImageSize);
  long at = FindSfxHeader(file, file.size());
  SfxHeaderRecord header = ReadSfxHeader(file, at);
  header.archiveStart = static_cast<DWORD>(file.size());
  header.flags = afterHeaders ? static_cast<DWORD>(FlagChecksumAfterHeaders) : 0;
  size_t pe = file[60] | file[61] << 8;
  header.entryPoint = file[pe + 40] | file[pe + 41] << 8 | file[pe + 42] << 16 | file[pe + 43] << 24;
  WriteSfxHeader(&file, at, header);
  std::string error;
  EXPECT_TRUE(SealImageChecksum(&file, &error)) << error;
  // Then the PE checksum, as the builder seals it: from offset 0 the image checksum
  // counts it as zero, so it must not break that one.
  EXPECT_TRUE(SealPeChecksum(&file, &error)) << error;
  return file;
}

void ChangeTimeStamp(std::vector<uint8_t>* file) {
  size_t pe = (*file)[60] | (*file)[61] << 8;
  (*file)[pe + 8] ^= 0x5A;  // TimeDateStamp of the file header
}

std::string RunStub(const std::string& name, const std::vector<uint8_t>& file, const std::string& steps) {
  ScenarioResult result = RunScenario(StartLine(WriteRunFile(name, file)) + steps);
  EXPECT_FALSE(result.timedOut);
  return result.transcript + result.errors;
}
}  // namespace

TEST(StubChecksum, WrongChecksumShowsHeaderCorruptAndExitsWithTwo) {
  std::vector<uint8_t> file = SealedStub(true);
  long at = FindSfxHeader(file, file.size());
  file[at + 8] ^= 0x01;  // imageChecksum, still nonzero
  EXPECT_EQ(RunStub("wrong.exe", file, "window\npress 1\nexit\n"),
            BoxReport("Tarvex Self-Extractor", "error", {kOkButton}, kHeaderCorrupt) + "exit 2\n");
}

TEST(StubChecksum, RightChecksumPassesTheCheck) {
  for (bool afterHeaders : {false, true}) {
    std::string name = afterHeaders ? "after-headers.exe" : "from-start.exe";
    EXPECT_EQ(RunStub(name, SealedStub(afterHeaders), "window\npress 1\nexit\n"),
              BoxReport("Tarvex Self-Extractor", "error", {kOkButton}, kIncomplete) + "exit 2\n");
  }
}

TEST(StubChecksum, RewrittenPeHeadersPassOnlyWithTheAfterHeadersFlag) {
  std::vector<uint8_t> after = SealedStub(true), fromStart = SealedStub(false);
  ChangeTimeStamp(&after);
  ChangeTimeStamp(&fromStart);
  const std::string steps = "window\npress 1\nexit\n";
  EXPECT_EQ(RunStub("stamped-after.exe", after, steps),
            BoxReport("Tarvex Self-Extractor", "error", {kOkButton}, kIncomplete) + "exit 2\n");
  EXPECT_EQ(RunStub("stamped-start.exe", fromStart, steps),
            BoxReport("Tarvex Self-Extractor", "error", {kOkButton}, kHeaderCorrupt) + "exit 2\n");
}
