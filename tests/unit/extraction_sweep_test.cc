// Damaged archives, exhaustively for one small archive: cut at every byte offset, and
// every byte changed (all bits, and the lowest bit). Each run must end by a known path:
// success, a read error with a known site code, or one of the walk's and the output's
// messages (a CRC mismatch among them) - never a crash, a hang or an unknown box.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
const char* const kEndingMessages[] = {
    "Invalid ZIP header.  Possible cause: file transfer error.",
    "ZIP damaged: file ",
    "Unsupported compression method",
    "Zip contains filenames longer than are allowed by",
    "The archive holds an unsafe file name (",
    "Can't create output file: ",
    "Could not create \"",
    "No password specified",
    "Incorrect password specified",
    "Zip file is damaged, truncated, or has been changed since it was created.",
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Empty when the run ended by a known path, else what was wrong with it.
std::string CheckEnding(const RunResult& run, const std::string& archivePath) {
  if (run.code == 0) return run.boxes.empty() ? "" : "a box in a successful run: " + run.boxes[0].text;
  if (run.code != 2) return "code " + std::to_string(run.code);
  if (run.boxes.size() != 1) return std::to_string(run.boxes.size()) + " boxes";
  const std::string& text = run.boxes[0].text;
  if (run.boxes[0].type != static_cast<UINT>(MB_OK | MB_ICONERROR)) return "not an error box: " + text;
  for (ReadErrorSite site : {kReadSiteName, kReadSiteEntryData, kReadSiteLocalHeader, kReadSiteCentralRecord,
                             kReadSiteEndRecord, kReadSiteSignature, kReadSiteEncryptionHeader})
    if (text == ReadErrorText(archivePath, site)) return "";
  for (const char* message : kEndingMessages)
    if (StartsWith(text, message)) return "";
  return "unknown message: " + text;
}

std::vector<uint8_t> SmallArchive() {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i * 7 % 5) + " of the deflated text\n";
  TestEntry streamed = MakeEntry("d/streamed.txt", "streamed with a data descriptor");
  streamed.flags = 8;
  streamed.descriptor = true;
  TestArchiveOptions options;
  options.comment = "comment";
  return MakeZip({MakeEntry("d/", "", 0), MakeEntry("d/stored.txt", "stored text, copied as it is", 0),
                  MakeEntry("d/deflated.txt", text), streamed, EncryptedEntry("secret.txt", text, "pw")},
                 options);
}
}  // namespace

TEST_F(ExtractionTest, EveryCutAndEveryChangedByteEndsByAKnownPath) {
  const std::vector<uint8_t> archive = SmallArchive();
  RunSetup setup;
  setup.password = "pw";
  setup.overwriteAll = true;
  ASSERT_EQ(Run(archive, setup).code, 0);

  int successes = 0, failures = 0;
  auto check = [&](const std::vector<uint8_t>& damaged, const std::string& what) {
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunResult run = Run(damaged, setup);
    std::string problem = CheckEnding(run, ArchivePath());
    if (!problem.empty()) ADD_FAILURE() << what << ": " << problem;
    (run.code == 0 ? successes : failures)++;
  };
  for (size_t cut = 0; cut < archive.size(); ++cut)
    check(std::vector<uint8_t>(archive.begin(), archive.begin() + cut), "cut at " + std::to_string(cut));
  for (uint8_t mask : {0xFF, 0x01}) {
    for (size_t at = 0; at < archive.size(); ++at) {
      std::vector<uint8_t> damaged = archive;
      damaged[at] ^= mask;
      check(damaged, "byte " + std::to_string(at) + " xor " + std::to_string(mask));
    }
  }
  // Changes in ignored fields (versions, the extra and comment bytes) leave the run whole.
  EXPECT_GT(successes, 0);
  EXPECT_GT(failures, static_cast<int>(archive.size()));
}
