// verify and extract on several worker processes against one: the same status, the same
// lines on stdout and stderr in the same order, and the same files on disk, for archives
// that pass and for damage early or late in the archive (its data or a record).
#include <gtest/gtest.h>

#include <string.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "builder/cli/commands.h"
#include "builder/pe/pe_checksum.h"
#include "builder/sfx/image_checksum.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "unit/builder_line.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
struct CommandRun {
  int status;
  std::string out, err;
};

CommandRun RunLineCaptured(std::vector<std::string> words) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CommandRun run;
  run.status = RunBuilderLine(std::move(words));
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

// Every file below a folder with its content; folders with an empty content and a slash.
std::map<std::string, std::string> TreeOf(const std::string& folder) {
  std::map<std::string, std::string> tree;
  if (!std::filesystem::exists(folder)) return tree;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    std::string name = std::filesystem::relative(item.path(), folder).string();
    if (item.is_directory()) {
      tree[name + "/"] = "";
    } else {
      std::vector<uint8_t> bytes = ReadBytes(item.path().string());
      tree[name] = std::string(bytes.begin(), bytes.end());
    }
  }
  return tree;
}

// Thirty files over a few folders, large and small, so that every worker has entries.
std::vector<TestEntry> ManyEntries() {
  std::vector<TestEntry> entries;
  entries.push_back(MakeEntry("docs/", "", 0));
  for (int i = 0; i < 30; ++i) {
    std::string data;
    for (int j = 0; j < (i % 5 == 0 ? 40000 : 300) + i; ++j) data += static_cast<char>('a' + (i * j + j / 7) % 23);
    // Folders made by the files in them, by any worker first.
    const std::string folder = i % 3 == 0 ? "" : i % 3 == 1 ? "docs/" : "deep/d" + std::to_string(i % 4) + "/e/";
    entries.push_back(MakeEntry(folder + "file" + std::to_string(i) + ".txt", data, i % 4 ? 8 : 0));
  }
  return entries;
}

// The builder refuses unsafe names: "zz/escape.txt" becomes "../escape.txt" after the
// build, in the local header and the directory, as a hostile archive holds it.
std::string BuildInto(const std::string& path, const std::vector<TestEntry>& entries) {
  std::vector<uint8_t> out;
  std::string error;
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  EXPECT_TRUE(BuildSelfExtractor(stub, MakeZip(entries), SfxOptions(), &out, &error)) << error;
  for (size_t at = 0; at + 13 <= out.size(); ++at)
    if (memcmp(&out[at], "zz/escape.txt", 13) == 0) memcpy(&out[at], "../escape.txt", 13);
  EXPECT_TRUE(SealImageChecksum(&out, &error) && SealPeChecksum(&out, &error)) << error;
  WriteBytes(path, out);
  return path;
}

struct Archive {
  const char* what;
  int damaged;           // the entry (in ManyEntries) to damage, -1 for none
  bool damageTheRecord;  // an unsafe name instead of a wrong CRC
};

const Archive kArchives[] = {
    {"an archive that passes", -1, false},
    {"a wrong CRC in the second file", 2, false},
    {"a wrong CRC in the last file but one", 29, false},
    {"an unsafe name late in the archive", 26, true},
};

std::vector<TestEntry> EntriesOf(const Archive& archive) {
  std::vector<TestEntry> entries = ManyEntries();
  if (archive.damaged >= 0 && archive.damageTheRecord) entries[archive.damaged].name = "zz/escape.txt";
  if (archive.damaged >= 0 && !archive.damageTheRecord) entries[archive.damaged].crc = 0x1234;
  return entries;
}
}  // namespace

TEST(ParallelRun, VerifyOnFourWorkersSaysWhatOneSays) {
  for (const Archive& archive : kArchives) {
    SCOPED_TRACE(archive.what);
    TempDir dir;
    std::string exe = BuildInto(dir.File("setup.exe"), EntriesOf(archive));
    CommandRun one = RunLineCaptured({"verify", "-v", "-j", "1", exe});
    CommandRun four = RunLineCaptured({"verify", "-v", "-j", "4", exe});
    EXPECT_EQ(one.status, archive.damaged < 0 ? 0 : 1) << one.err;
    EXPECT_NE(one.out.find("tested:"), std::string::npos) << one.out;
    EXPECT_EQ(four.status, one.status);
    EXPECT_EQ(four.out, one.out);
    EXPECT_EQ(four.err, one.err);
  }
}

// Into an empty folder, and over a folder holding some of the files already, with each
// choice for a file that exists: the same lines and, afterwards, the same files.
TEST(ParallelRun, ExtractOnFourWorkersWritesAndSaysWhatOneDoes) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    bool filesThere;
  } choices[] = {
      {"into an empty folder", {}, false},
      {"replacing files", {"--overwrite"}, true},
      {"keeping files", {"--never-overwrite"}, true},
      {"without a terminal to ask on", {}, true},
  };
  for (const Archive& archive : kArchives) {
    for (const auto& choice : choices) {
      SCOPED_TRACE(std::string(archive.what) + ", " + choice.what);
      TempDir dir;
      std::string exe = BuildInto(dir.File("setup.exe"), EntriesOf(archive));
      const std::string out = dir.File("out");
      std::map<std::string, std::string> trees[2];
      CommandRun runs[2];
      for (int k = 0; k < 2; ++k) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out + "/docs");
        if (choice.filesThere)
          for (const char* name : {"file0.txt", "docs/file4.txt", "docs/file28.txt", "file27.txt", "docs/file1.txt"})
            WriteBytes(out + "/" + name, {'o', 'l', 'd'});
        std::vector<std::string> words = {"extract", "-v", "-j", k == 0 ? "1" : "4", exe, "-d", out};
        words.insert(words.end(), choice.options.begin(), choice.options.end());
        runs[k] = RunLineCaptured(words);
        trees[k] = TreeOf(out);
      }
      EXPECT_EQ(runs[1].status, runs[0].status) << runs[0].err;
      EXPECT_EQ(runs[1].out, runs[0].out);
      EXPECT_EQ(runs[1].err, runs[0].err);
      EXPECT_EQ(trees[1], trees[0]);
      EXPECT_FALSE(trees[0].empty());
    }
  }
}
