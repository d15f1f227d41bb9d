// Archives past the ordinary ZIP limits, made from folders generated in the test's own
// temporary folder and removed after: a file of 4.5 GiB of zeros (sparse on disk) and
// 70,000 small files. The builder's archives carry Zip64 fields exactly where a value
// needs them and pass the tests of ordinary tools; the self-extractors made of them pass
// the stub's own test extraction. Each folder is made and zipped once for the suite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builder/sfx/image_checksum.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "builder/sfx/verify_image.h"
#include "builder/zip/archive_checks.h"
#include "builder/zip/folder_zip.h"
#include "builder/zip/zip_archive.h"
#include "format/le_fields.h"
#include "image/sfx_header.h"
#include "unit/test_files.h"
#include "unit/tree_files.h"

namespace {
const uint32_t kMark = 0xFFFFFFFF;
const uint64_t kBigFileSize = uint64_t{9} << 29;  // 4.5 GiB
const int kManyFiles = 70000;

std::vector<uint8_t> Stub() { return std::vector<uint8_t>(StubImage, StubImage + StubImageSize); }

bool HaveTool(const std::string& name) { return system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a command with a bound on its time; "" when it succeeded, else its output's end.
std::string RunTool(const std::string& command, const std::string& log) {
  if (system(("timeout 600 " + command + " >\"" + log + "\" 2>&1").c_str()) == 0) return "";
  std::vector<uint8_t> output = ReadBytes(log);
  std::string text(output.begin(), output.end());
  return command + " failed:\n" + (text.size() > 2000 ? text.substr(text.size() - 2000) : text);
}

// Each ordinary tool that is installed tests the archive (bsdtar lists it); a tool that
// is not installed is named in the test's output and passed over.
void ExpectToolsPass(const std::string& path, const std::string& log) {
  const struct {
    const char* name;
    std::string command;
  } tools[] = {
      {"unzip", "unzip -tqq \"" + path + "\""},
      {"7z", "7z t -tzip -bd \"" + path + "\""},
      {"bsdtar", "bsdtar -tf \"" + path + "\""},
  };
  for (const auto& tool : tools) {
    if (!HaveTool(tool.name)) {
      printf("note: %s is not installed; its test of %s is left out\n", tool.name, path.c_str());
      continue;
    }
    EXPECT_EQ(RunTool(tool.command, log), "");
  }
}

// The Zip64 values of an extra field's Zip64 block (8 bytes each), or nothing without one.
std::optional<std::vector<uint64_t>> Zip64Values(const std::vector<uint8_t>& extra) {
  for (size_t at = 0; at + 4 <= extra.size(); at += 4 + Read16(&extra[at + 2])) {
    if (Read16(&extra[at]) != 1) continue;
    std::vector<uint64_t> values;
    for (size_t v = 0; v + 8 <= Read16(&extra[at + 2]); v += 8) values.push_back(Read64(&extra[at + 4 + v]));
    return values;
  }
  return std::nullopt;
}

class LargeArchives : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = new TempDir; }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
    bigZip_.reset();
    manyZip_.reset();
  }

  static std::string File(const std::string& name) { return dir_->File(name); }

  // "big/": a.txt, sub/big.bin of 4.5 GiB of zeros, z.txt; zipped at level 2, which on
  // runs of zeros took 1.3 s for 512 MiB where level 1 (its hash-table matcher) took 3.4 s.
  static const std::vector<uint8_t>& BigFileZip() {
    if (!bigZip_) {
      MakeTree(File("big"), {{"a.txt", "a small file before\n"}, {"sub/", ""}, {"z.txt", "and one after\n"}});
      int file = open(File("big/sub/big.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      EXPECT_TRUE(file >= 0 && ftruncate(file, static_cast<off_t>(kBigFileSize)) == 0);
      if (file >= 0) close(file);
      bigZip_.reset(new std::vector<uint8_t>);
      FolderZipOptions options;
      options.level = 2;
      options.threads = 2;
      std::string error;
      EXPECT_TRUE(ZipFolder(File("big"), options, bigZip_.get(), &error)) << error;
      unlink(File("big/sub/big.bin").c_str());
    }
    return *bigZip_;
  }

  // "many/": 70 folders of 1,000 files each, every file holding its own path.
  static const std::vector<uint8_t>& ManyFilesZip() {
    if (!manyZip_) {
      mkdir(File("many").c_str(), 0755);
      for (int i = 0; i < kManyFiles; ++i) {
        const std::string folder = "many/d" + std::to_string(i / 1000);
        if (i % 1000 == 0) mkdir(File(folder).c_str(), 0755);
        const std::string path = folder + "/f" + std::to_string(i) + ".txt";
        WriteBytes(File(path), std::vector<uint8_t>(path.begin(), path.end()));
      }
      manyZip_.reset(new std::vector<uint8_t>);
      FolderZipOptions options;
      options.threads = 2;
      std::string error;
      EXPECT_TRUE(ZipFolder(File("many"), options, manyZip_.get(), &error)) << error;
    }
    return *manyZip_;
  }

  static TempDir* dir_;
  static std::unique_ptr<std::vector<uint8_t>> bigZip_, manyZip_;
};

TempDir* LargeArchives::dir_ = nullptr;
std::unique_ptr<std::vector<uint8_t>> LargeArchives::bigZip_, LargeArchives::manyZip_;

// Only the file of 4.5 GiB has Zip64 fields: its local header marks both sizes and holds
// both, its central record marks and holds the uncompressed size alone (the compressed
// size and the offset are small); no Zip64 end record.
TEST_F(LargeArchives, AFileOf4GiBOrMoreHasZip64FieldsAndTheOthersNone) {
  const std::vector<uint8_t>& zip = BigFileZip();
  ASSERT_FALSE(zip.empty());
  ZipArchive archive;
  std::string error;
  ASSERT_TRUE(ReadZipArchive(zip, &archive, &error)) << error;
  EXPECT_TRUE(CheckArchiveForStub(zip, archive, &error)) << error;
  EXPECT_FALSE(archive.zip64);
  ASSERT_EQ(archive.entries.size(), 4u);
  for (const ZipEntry& entry : archive.entries) {
    SCOPED_TRACE(entry.name);
    const uint8_t* local = &zip[entry.localHeaderOffset];
    const uint8_t* central = &zip[entry.centralRecordOffset];
    if (entry.name != "sub/big.bin") {
      EXPECT_EQ(Zip64Values(entry.localExtra), std::nullopt);
      EXPECT_EQ(Zip64Values(entry.centralExtra), std::nullopt);
      EXPECT_EQ(entry.versionNeeded, 20);
      continue;
    }
    EXPECT_EQ(entry.uncompressedSize, kBigFileSize);
    EXPECT_EQ(entry.method, 8);
    EXPECT_LT(entry.compressedSize, kBigFileSize / 100);
    EXPECT_EQ(Read32(local + 18), kMark);
    EXPECT_EQ(Read32(local + 22), kMark);
    EXPECT_EQ(Read16(local + 4), 45);
    EXPECT_EQ(Zip64Values(entry.localExtra), (std::vector<uint64_t>{kBigFileSize, entry.compressedSize}));
    EXPECT_EQ(Read32(central + 24), kMark);
    EXPECT_EQ(Read32(central + 20), entry.compressedSize);
    EXPECT_EQ(Read32(central + 42), entry.localHeaderOffset);
    EXPECT_EQ(entry.versionNeeded, 45);
    EXPECT_EQ(Zip64Values(entry.centralExtra), (std::vector<uint64_t>{kBigFileSize}));
  }
}

// The self-extractor keeps the high part of the total size in its header, and other
// tools test its archive behind the stub (decompressing the 4.5 GiB once each).
TEST_F(LargeArchives, TheSelfExtractorOfA4GiBFileKeepsTheHighPartOfItsTotalSize) {
  std::vector<uint8_t> out;
  std::string error;
  ASSERT_TRUE(BuildSelfExtractor(Stub(), BigFileZip(), SfxOptions(), &out, &error)) << error;
  const SfxHeaderRecord header = ReadSfxHeader(out, FindSfxHeader(out, out.size()));
  const uint64_t total = kBigFileSize + 20 + 14;
  EXPECT_EQ(TotalSizeOf(header), total);
  EXPECT_EQ(header.totalSizeHigh, 1u);
  EXPECT_EQ(header.endRecordOffsetHigh, 0u);
  EXPECT_EQ(EndRecordPosition(header), out.size() - 22);
  WriteBytes(File("big.exe"), out);
  ExpectToolsPass(File("big.exe"), File("tool.log"));
}

TEST_F(LargeArchives, TheSelfExtractorOfA4GiBFilePassesItsOwnTestExtraction) {
  std::vector<uint8_t> out;
  std::string error;
  ASSERT_TRUE(BuildSelfExtractor(Stub(), BigFileZip(), SfxOptions(), &out, &error)) << error;
  WriteBytes(File("big.exe"), out);
  std::string report;
  VerifyTest test;
  TestExtractionSummary tested;
  EXPECT_TRUE(VerifySelfExtractor(File("big.exe"), &report, &test, &tested)) << report;
  EXPECT_TRUE(tested.passed) << tested.problem;
  EXPECT_EQ(tested.tested, 3);
}

// 70,000 entries: a Zip64 end record and its locator hold the count, the end record the
// mark for it and the real size and offset of the directory, which fit.
TEST_F(LargeArchives, SeventyThousandFilesGetAZip64EndRecordThatCountsThem) {
  const std::vector<uint8_t>& zip = ManyFilesZip();
  const uint32_t entries = kManyFiles + 70;  // the files and their folders
  ZipArchive archive;
  std::string error;
  ASSERT_TRUE(ReadZipArchive(zip, &archive, &error)) << error;
  EXPECT_TRUE(CheckArchiveForStub(zip, archive, &error)) << error;
  EXPECT_EQ(archive.entries.size(), entries);
  ASSERT_TRUE(archive.zip64);
  const uint8_t* end = &zip[archive.endRecordOffset];
  EXPECT_EQ(Read16(end + 8), 0xFFFF);
  EXPECT_EQ(Read16(end + 10), 0xFFFF);
  EXPECT_EQ(Read32(end + 12), archive.centralSize);
  EXPECT_EQ(Read32(end + 16), archive.centralOffset);
  const uint8_t* record = &zip[archive.zip64EndOffset];
  EXPECT_EQ(Read64(record + 24), entries);
  EXPECT_EQ(Read64(record + 32), entries);
  EXPECT_EQ(Read64(&zip[archive.zip64LocatorOffset + 8]), archive.zip64EndOffset);
  EXPECT_EQ(archive.zip64LocatorOffset + 20, archive.endRecordOffset);
  for (const ZipEntry& entry : archive.entries)
    ASSERT_FALSE(HasExtraBlock(entry.localExtra, 1) || HasExtraBlock(entry.centralExtra, 1)) << entry.name;

  std::vector<uint8_t> out;
  ASSERT_TRUE(BuildSelfExtractor(Stub(), zip, SfxOptions(), &out, &error)) << error;
  WriteBytes(File("many.exe"), out);
  ExpectToolsPass(File("many.exe"), File("tool.log"));
}

// 7-Zip's archive of the same 70,000 files has a Zip64 end record of its own; it is
// taken, and the self-extractor's archive counts them all.
TEST_F(LargeArchives, SeventyThousandFilesZippedBy7ZipAreTaken) {
  if (!HaveTool("7z")) GTEST_SKIP() << "7z is not installed";
  ManyFilesZip();
  ASSERT_EQ(RunTool("sh -c 'cd \"" + File("many") + "\" && 7z a -tzip -mx=1 -bd \"" + File("7z.zip") + "\" .'",
                    File("tool.log")),
            "");
  const std::vector<uint8_t> input = ReadBytes(File("7z.zip"));
  ZipArchive archive;
  std::string error;
  ASSERT_TRUE(ReadZipArchive(input, &archive, &error)) << error;
  ASSERT_TRUE(archive.zip64) << "7-Zip wrote no Zip64 end record";
  std::vector<uint8_t> out;
  ASSERT_TRUE(BuildSelfExtractor(Stub(), input, SfxOptions(), &out, &error)) << error;
  ASSERT_TRUE(ReadZipArchive(out, &archive, &error)) << error;
  EXPECT_TRUE(archive.zip64);
  EXPECT_EQ(archive.entries.size(), kManyFiles + 70u);
  WriteBytes(File("7z.exe"), out);
  ExpectToolsPass(File("7z.exe"), File("tool.log"));
}

TEST_F(LargeArchives, TheSelfExtractorOfSeventyThousandFilesPassesItsOwnTestExtraction) {
  std::vector<uint8_t> out;
  std::string error;
  ASSERT_TRUE(BuildSelfExtractor(Stub(), ManyFilesZip(), SfxOptions(), &out, &error)) << error;
  WriteBytes(File("many.exe"), out);
  std::string report;
  VerifyTest test;
  TestExtractionSummary tested;
  EXPECT_TRUE(VerifySelfExtractor(File("many.exe"), &report, &test, &tested)) << report;
  EXPECT_TRUE(tested.passed) << tested.problem;
  EXPECT_EQ(tested.tested, kManyFiles);
}
}  // namespace
