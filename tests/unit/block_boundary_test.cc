// Block edges in the middle of records. The archive is read 64 KiB at a time and the
// central directory 32 KiB at a time: wherever an edge falls (inside a record signature,
// a local header, a name, an encryption header, entry data, a central record), the run
// reads what a read of the file there would have read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "extract/archive_block.h"
#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
std::string Lines(size_t n, int seed) {
  std::string text;
  for (int i = 0; text.size() < n; ++i) text += "line " + std::to_string((i * 7 + seed) % 13) + " of the entry\n";
  text.resize(n);
  return text;
}
}  // namespace

// A stored entry in front is made one byte longer each run, so that the end of the
// archive's first block moves across every byte of the next entry's signature, header,
// name and encryption header, and on into its data and the entry after it.
TEST_F(ExtractionTest, BlockEdgeAtEveryByteOfAnEncryptedEntrysRecords) {
  const std::string secret = Lines(5000, 1), after = Lines(3000, 2);
  const size_t fillerData = 30 + 10;  // the filler's header and name come before its data
  RunSetup setup;
  setup.password = "pw";
  setup.overwriteAll = true;
  // Signature 4, header 26, name 14 and encryption header 12 bytes, then data.
  for (size_t into = 0; into <= 160; ++into) {
    size_t filler = kArchiveBlock - fillerData - into;
    SCOPED_TRACE("the first block ends " + std::to_string(into) + " bytes into secret.txt's records");
    std::filesystem::remove_all(OnDriveC("OUT"));
    std::vector<uint8_t> zip = MakeZip({MakeEntry("filler.bin", std::string(filler, 'f'), 0),
                                        EncryptedEntry("dir/secret.txt", secret, "pw"),
                                        MakeEntry("dir/after.txt", after)});
    RunResult run = Run(zip, setup);
    ASSERT_EQ(run.code, 0) << run.error;
    EXPECT_EQ(run.fileCount, 3);
    EXPECT_EQ(ReadOnC("OUT/dir/secret.txt"), secret);
    EXPECT_EQ(ReadOnC("OUT/dir/after.txt"), after);
  }
}

// 1500 entries with names of 1 to 60 bytes give a directory of about 120 KiB, whose
// records straddle the edges of its blocks at many places; each is held against its
// entry there. A change in a record far beyond the first block is found as well.
TEST_F(ExtractionTest, DirectoryRecordsAcrossTheEdgesOfItsBlocks) {
  std::vector<TestEntry> entries;
  for (int i = 0; i < 1500; ++i) {
    std::string name = "f" + std::to_string(i) + std::string(i % 60, 'n');
    entries.push_back(MakeEntry(name, "entry " + std::to_string(i), 0));
  }
  RunSetup setup;
  setup.overwriteAll = true;
  RunResult run = Run(MakeZip(entries), setup);
  ASSERT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(run.fileCount, 1500);
  EXPECT_EQ(ReadOnC("OUT/f1499" + std::string(1499 % 60, 'n')), "entry 1499");

  // Entry 1400's central record, about 110 KiB into the directory, gets another CRC.
  std::vector<uint8_t> zip = MakeZip(entries);
  const std::string& name = entries[1400].name;
  size_t central = 0;
  for (size_t at = zip.size() - 46 - name.size(); at > 0 && !central; --at)
    if (zip[at] == 'P' && zip[at + 1] == 'K' && zip[at + 2] == 1 && zip[at + 3] == 2 &&
        std::string(zip.begin() + static_cast<long>(at) + 46, zip.begin() + static_cast<long>(at + 46 + name.size())) == name)
      central = at;
  ASSERT_NE(central, 0u);
  zip[central + 16] ^= 0xFF;
  std::filesystem::remove_all(OnDriveC("OUT"));
  run = Run(zip, setup);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.error.rfind("Zip file is damaged, truncated, or has been changed since it was created.", 0), 0u)
      << run.error;
  EXPECT_EQ(run.fileCount, 1400);
}
