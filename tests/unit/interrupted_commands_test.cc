// Builds and extractions that fail or are interrupted keep what was there: a build's
// output takes its name only after it passed verify, so a failing build leaves an earlier
// output (or an input of the same name) as it was; SIGINT and SIGTERM remove the build's
// temporary file and an extraction's partial file before the signal ends the process.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "unit/builder_line.h"
#include "unit/exit_guard.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(std::filesystem::relative(item.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The interrupt arrives while a file grows past 64 KiB: the write that passes the file size
// limit raises SIGXFSZ, and its handler sends SIGTERM to the process.
void SendTermOnFileSizeLimit(int) { kill(getpid(), SIGTERM); }
void InterruptWhenAFileGrowsPast64K() {
  struct sigaction action = {};
  action.sa_handler = SendTermOnFileSizeLimit;
  sigaction(SIGXFSZ, &action, nullptr);
  rlimit limit = {64 << 10, 64 << 10};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// The interrupt arrives when verify prints its first "tested:" line: stdout becomes a
// stream whose writes send SIGTERM.
ssize_t SendTermOnTestedLine(void*, const char* text, size_t size) {
  if (memmem(text, size, "tested:", 7)) kill(getpid(), SIGTERM);
  return static_cast<ssize_t>(size);
}
void InterruptDuringVerify() {
  cookie_io_functions_t calls = {};
  calls.write = SendTermOnTestedLine;
  stdout = fopencookie(nullptr, "w", calls);
  setvbuf(stdout, nullptr, _IONBF, 0);
}

// Data that compresses well and still makes a file of `size` bytes.
std::string Filler(size_t size) {
  std::string text(size, ' ');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 100) % 26);
  return text;
}
}  // namespace

// The output named as the input, an earlier program, an earlier set: a build whose verify
// fails leaves each as it was, with no temporary file or folder beside it.
TEST(InterruptedCommands, AFailingBuildKeepsWhatHeldItsNames) {
  TestEntry damaged = MakeEntry("damaged.txt", std::string(5000, 'd'));
  damaged.crc = 0x1234;  // the builder copies it; the test extraction finds it wrong
  const std::vector<uint8_t> zip = MakeZip({MakeEntry("a.txt", std::string(60000, 'a'), 0), damaged});
  const struct {
    const char* what;
    std::vector<std::string> words;  // D is the test's folder
    const char* earlier;             // a file that holds the output's name before the build, below D
  } cases[] = {
      {"-o names the input", {"build", "-o", "D/in.zip", "D/in.zip"}, nullptr},
      {"an earlier program", {"build", "-o", "D/setup.exe", "D/in.zip"}, "setup.exe"},
      {"an earlier set", {"build", "--span", "40k", "-o", "D/SETUP.EXE", "D/in.zip"}, "disk1/SETUP.EXE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.File("in.zip"), zip);
    if (c.earlier) {
      std::filesystem::create_directories(std::filesystem::path(dir.File(c.earlier)).parent_path());
      WriteBytes(dir.File(c.earlier), Bytes("earlier"));
    }
    const std::vector<std::string> before = NamesIn(dir.path());
    std::vector<std::string> words;
    for (const std::string& word : c.words) words.push_back(word[0] == 'D' ? dir.path() + word.substr(1) : word);
    EXPECT_EQ(RunBuilderLine(words), 1);
    EXPECT_EQ(NamesIn(dir.path()), before);
    EXPECT_EQ(ReadBytes(dir.File("in.zip")), zip);
    if (c.earlier) EXPECT_EQ(ReadBytes(dir.File(c.earlier)), Bytes("earlier"));
  }
}

// SIGTERM while the output is written or verified: the process ends by the signal, the
// temporary file is gone and the earlier output is untouched.
TEST(InterruptedCommandsDeathTest, AnInterruptedBuildLeavesNoTemporaryFile) {
  const struct {
    const char* what;
    void (*interrupt)();
    std::vector<std::string> options;
  } cases[] = {
      {"while writing", InterruptWhenAFileGrowsPast64K, {}},
      {"while verifying", InterruptDuringVerify, {"-v"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<TestEntry> entries;
    for (int i = 0; i < 8; ++i) entries.push_back(MakeEntry("f" + std::to_string(i) + ".txt", Filler(40000), 0));
    WriteBytes(dir.File("in.zip"), MakeZip(entries));
    WriteBytes(dir.File("setup.exe"), Bytes("earlier"));
    std::vector<std::string> words = {"build", "-o", dir.File("setup.exe"), dir.File("in.zip")};
    words.insert(words.begin() + 1, c.options.begin(), c.options.end());
    EXPECT_EXIT(
        {
          AllowProcessExit();
          c.interrupt();
          RunBuilderLine(words);
          _exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"in.zip", "setup.exe"}));
    EXPECT_EQ(ReadBytes(dir.File("setup.exe")), Bytes("earlier"));
  }
}

// SIGTERM while an entry is written: its partial file is removed, the file it was to
// replace and the entries before it stay.
TEST(InterruptedCommandsDeathTest, AnInterruptedExtractionRemovesItsPartialFile) {
  TempDir dir;
  WriteBytes(dir.File("in.zip"), MakeZip({MakeEntry("small.txt", "small"), MakeEntry("big.txt", Filler(1 << 20))}));
  ASSERT_EQ(RunBuilderLine({"build", "-q", "-o", dir.File("setup.exe"), dir.File("in.zip")}), 0);
  std::filesystem::create_directory(dir.File("out"));
  WriteBytes(dir.File("out/big.txt"), Bytes("old"));
  EXPECT_EXIT(
      {
        AllowProcessExit();
        InterruptWhenAFileGrowsPast64K();
        RunBuilderLine({"extract", "--overwrite", dir.File("setup.exe"), "-d", dir.File("out")});
        _exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(NamesIn(dir.File("out")), (std::vector<std::string>{"big.txt", "small.txt"}));
  EXPECT_EQ(ReadBytes(dir.File("out/big.txt")), Bytes("old"));
}
