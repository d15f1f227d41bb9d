// What `extract`, `verify` and `info` print about a hostile self-extractor: names and
// option strings with control characters reach the terminal escaped, and `extract`
// refuses to write through a symbolic link in its folder, naming the path, with status 1;
// on a terminal `extract` asks before replacing a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "builder/cli/check_commands.h"
#include "builder/cli/commands.h"
#include "builder/cli/extract_command.h"
#include "builder/sfx/image_checksum.h"
#include "builder/pe/pe_checksum.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "unit/exit_guard.h"
#include "unit/memory_limit.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
struct CommandRun {
  int status;
  std::string out, err;
};

// Runs a command (its own arguments, the name first) with stdout and stderr captured.
CommandRun RunCaptured(int (*command)(int, char**), std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CommandRun run;
  run.status = command(static_cast<int>(words.size()), argv.data());
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

// A whole command line (argv[0] the program) as a command of its own, for RunCaptured.
int RunWholeLine(int argc, char** argv) { return RunCommandLine(argc, argv, "test"); }

// Runs a whole command line, "tarvex-sfx" in front of the words given.
int RunLine(std::vector<std::string> words) {
  words.insert(words.begin(), "tarvex-sfx");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  return RunWholeLine(static_cast<int>(words.size()), argv.data());
}

std::string BuildInto(const std::string& folder, const std::vector<TestEntry>& entries,
                      const SfxOptions& options = SfxOptions()) {
  std::vector<uint8_t> out;
  std::string error;
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  EXPECT_TRUE(BuildSelfExtractor(stub, MakeZip(entries), options, &out, &error)) << error;
  std::string path = folder + "/setup.exe";
  WriteBytes(path, out);
  return path;
}

// The names in a folder and below it, sorted.
std::vector<std::string> NamesBelow(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(std::filesystem::relative(item.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += " " + word;
  return line;
}

// A pseudo-terminal stands in for standard input while this lives; typed lines reach the
// command as a user's would.
class ScopedTerminalInput {
 public:
  ScopedTerminalInput() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    int terminal = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(terminal, 0);
    saved_ = dup(STDIN_FILENO);
    dup2(terminal, STDIN_FILENO);
    close(terminal);
    clearerr(stdin);
  }
  ~ScopedTerminalInput() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    close(master_);
    clearerr(stdin);
  }
  ScopedTerminalInput(const ScopedTerminalInput&) = delete;
  ScopedTerminalInput& operator=(const ScopedTerminalInput&) = delete;

  void Type(const std::string& lines) {
    EXPECT_EQ(write(master_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }

 private:
  int master_ = -1;
  int saved_ = -1;
};

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

bool HasControlBytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 0 && c < 0x20 && c != '\n') || c == 0x7F; });
}
}  // namespace

TEST(TerminalCommands, ExtractRefusesALinkInItsFolderAndNamesThePath) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("out"));
  std::filesystem::create_directories(dir.File("elsewhere"));
  ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("out/a").c_str()), 0);
  std::string exe = BuildInto(dir.path(), {MakeEntry("a/\x7f[2Jx.txt", "data")});
  CommandRun run = RunCaptured(RunExtract, {"extract", exe, "-d", dir.File("out")});
  EXPECT_EQ(run.status, 1);
  // The path as this side writes paths: with slashes.
  EXPECT_NE(run.err.find("tarvex-sfx: Can't create output file: " + dir.File("out/a/\\x7f[2Jx.txt")),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(HasControlBytes(run.out + run.err));
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("elsewhere")));
}

TEST(TerminalCommands, ExtractEscapesTheNamesItPrints) {
  TempDir dir;
  std::string exe = BuildInto(dir.path(), {MakeEntry("red\x7f[31m\x7f.txt", "data")});
  CommandRun first = RunCaptured(RunExtract, {"extract", exe, "-d", dir.File("out")});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("  unzipping: " + dir.File("out/red\\x7f[31m\\x7f.txt") + "\n"), std::string::npos)
      << first.out;
  CommandRun second = RunCaptured(RunExtract, {"extract", exe, "-d", dir.File("out"), "--never-overwrite"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("  skipped: " + dir.File("out/red\\x7f[31m\\x7f.txt") + " (exists)"), std::string::npos)
      << second.out;
  EXPECT_FALSE(HasControlBytes(first.out + first.err + second.out + second.err));
}

// On a terminal `extract` asks as the self-extractor's dialog does: yes, yes to all, no,
// no to all or cancel, by their letters in either case; a line it does not know asks again.
TEST(TerminalCommands, ExtractAsksOnATerminalWithTheDialogsAnswers) {
  struct Case {
    std::string typed;
    int status;
    size_t questions;
    std::string contents;  // a, b and c afterwards; d never existed
  } cases[] = {
      {"a\n", 0, 1, "AAA BBB CCC"},
      {"O\n", 0, 1, "old old old"},
      {"Y\nn\ny\n", 0, 3, "AAA old CCC"},
      {"x\nn\nc\n", 1, 3, "old old old"},
  };
  TempDir dir;
  std::string exe = BuildInto(dir.path(), {MakeEntry("a", "AAA"), MakeEntry("b", "BBB"), MakeEntry("c", "CCC"),
                                           MakeEntry("d", "DDD")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::filesystem::remove_all(dir.File("out"));
    std::filesystem::create_directories(dir.File("out"));
    for (const char* name : {"a", "b", "c"}) WriteBytes(dir.File(std::string("out/") + name), {'o', 'l', 'd'});
    ScopedTerminalInput terminal;
    // A question more than expected is cancelled rather than left waiting.
    terminal.Type(c.typed + "c\nc\nc\nc\n");
    CommandRun run = RunCaptured(RunExtract, {"extract", exe, "-d", dir.File("out")});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(CountOf(run.err, " exists. Overwrite? [y]es, yes to [a]ll, [n]o, n[o] to all, [c]ancel: "),
              c.questions)
        << run.err;
    std::string contents;
    for (const char* name : {"a", "b", "c"}) {
      std::vector<uint8_t> bytes = ReadBytes(dir.File(std::string("out/") + name));
      contents += (contents.empty() ? "" : " ") + std::string(bytes.begin(), bytes.end());
    }
    EXPECT_EQ(contents, c.contents);
    EXPECT_EQ(std::filesystem::exists(dir.File("out/d")), c.status == 0);
  }
}

// Names stored in a code page (for Windows 9x) come out in UTF-8 when `extract` is told
// that code page, and the lines it prints name files in UTF-8, whatever the code page lacks.
TEST(TerminalCommands, ExtractWritesAndNamesEveryFileInUtf8) {
  TempDir dir;
  const std::string mir = "\xD0\xBC\xD0\xB8\xD1\x80.txt";
  SfxOptions cyrillic;
  cyrillic.codePage = 1251;
  std::string exe = BuildInto(dir.path(), {MakeEntry(mir, "1251")}, cyrillic);
  CommandRun run = RunCaptured(RunExtract, {"extract", "--codepage", "1251", exe, "-d", dir.File("out")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(NamesBelow(dir.File("out")), std::vector<std::string>{mir});
  EXPECT_NE(run.out.find("  unzipping: " + dir.File("out/" + mir) + "\n"), std::string::npos) << run.out;

  run = RunCaptured(RunExtract, {"extract", "--codepage", "1251", exe, "-d", dir.File("out"), "--never-overwrite"});
  EXPECT_NE(run.out.find("  skipped: " + dir.File("out/" + mir) + " (exists)"), std::string::npos) << run.out;

  const std::string greek = "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.txt";
  exe = BuildInto(dir.path(), {MakeEntry(greek, "utf-8")});
  for (int twice = 0; twice < 2; ++twice)
    run = RunCaptured(RunExtract, {"extract", exe, "-d", dir.File("greek"), "--never-overwrite"});
  EXPECT_NE(run.out.find("  skipped: " + dir.File("greek/" + greek) + " (exists)"), std::string::npos) << run.out;
}

TEST(TerminalCommands, VerifyAndInfoEscapeNamesAndOptionStrings) {
  TempDir dir;
  // The builder refuses names with control characters: the name is put in after the build,
  // as a hostile archive holds it, and the self-extractor's rule refuses it by name.
  SfxOptions options;
  options.caption = "cap\x1b[5m\x7f";
  std::string exe = BuildInto(dir.path(), {MakeEntry("bad_]0;owned_.txt", "data")}, options);
  std::vector<uint8_t> file = ReadBytes(exe);
  for (size_t at = 0; at + 17 <= file.size(); ++at)
    if (memcmp(&file[at], "bad_]0;owned_.txt", 17) == 0) memcpy(&file[at], "bad\x1b]0;owned\x07.txt", 17);
  std::string error;
  ASSERT_TRUE(SealImageChecksum(&file, &error) && SealPeChecksum(&file, &error)) << error;
  WriteBytes(exe, file);
  CommandRun verify = RunCaptured(RunVerify, {"verify", exe});
  EXPECT_EQ(verify.status, 1);
  EXPECT_NE(verify.err.find("bad\\x1b]0;owned\\x07.txt"), std::string::npos) << verify.err;
  CommandRun info = RunCaptured(RunInfo, {"info", exe});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("\"cap\\x1b[5m\\x7f\""), std::string::npos) << info.out;
  EXPECT_FALSE(HasControlBytes(verify.out + verify.err + info.out + info.err));
}

// Reading an input far larger than the memory left to the process throws std::bad_alloc;
// the command line ends with a message and status 1, and nothing is written.
TEST(TerminalCommandsDeathTest, AnExceptionEndsTheCommandWithAMessageAndStatusOne) {
  TempDir dir;
  const std::string input = dir.File("huge.zip"), output = dir.File("out.exe");
  int fd = open(input.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);  // sparse: no disk space is taken
  close(fd);
  EXPECT_EXIT(
      {
        AllowProcessExit();
        LimitGrowthTo(128 << 20);
        int status = RunLine({"build", "-o", output, input});
        exit(status == 1 && !std::filesystem::exists(output) ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "tarvex-sfx: out of memory");
}

// A build that fails leaves no file behind: not the program whose verify failed, not a
// spanned set, not a temporary file; an -o that names a folder is refused before anything.
TEST(TerminalCommands, ABuildThatFailsLeavesNothingBehind) {
  TestEntry damaged = MakeEntry("damaged.txt", std::string(5000, 'd'));
  damaged.crc = 0x1234;  // the builder copies it; the test extraction finds it wrong
  const struct {
    const char* what;
    std::vector<std::string> words;  // OUT is the output folder, IN the input archive
    int status;
    const char* message;
  } cases[] = {
      {"verify fails", {"build", "-o", "OUT/setup.exe", "IN"}, 1, "the test extraction failed"},
      {"verify of a set fails", {"build", "--span", "64k", "--language", "none", "-o", "OUT/set/SETUP.EXE", "IN"}, 1,
       "the test extraction failed"},
      {"-o names a folder", {"build", "-o", "OUT", "IN"}, 2, "-o names a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directory(dir.File("out"));
    WriteBytes(dir.File("in.zip"), MakeZip({MakeEntry("a.txt", std::string(60000, 'a'), 0), damaged}));
    std::vector<std::string> words = {"tarvex-sfx"};
    for (const std::string& word : c.words) {
      if (word == "IN") words.push_back(dir.File("in.zip"));
      else if (word.rfind("OUT", 0) == 0) words.push_back(dir.File("out") + word.substr(3));
      else words.push_back(word);
    }
    CommandRun run = RunCaptured(RunWholeLine, words);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(NamesBelow(dir.File("out")), std::vector<std::string>()) << run.err;
  }
}

// A symbolic link of a Unix writer becomes a file holding its target; build says so.
TEST(TerminalCommands, BuildWarnsOfEachSymbolicLink) {
  TempDir dir;
  TestEntry link = MakeEntry("docs/latest", "releases/1.0", 0);
  link.versionMadeBy = 3 << 8 | 30;
  link.externalAttributes = 0120777u << 16;
  TestEntry second = link;
  second.name = "current\x7f[0m";
  WriteBytes(dir.File("in.zip"), MakeZip({MakeEntry("docs/a.txt", "a"), link, second}));
  CommandRun run = RunCaptured(RunWholeLine, {"tarvex-sfx", "build", "-o", dir.File("out.exe"), dir.File("in.zip")});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string warning = "tarvex-sfx: warning: " + dir.File("in.zip") + ": entry \"";
  const std::string becomes =
      "\": a symbolic link; it becomes a file that holds the link's target, as unzip programs on Windows make it\n";
  EXPECT_EQ(run.err, warning + "docs/latest" + becomes + warning + "current\\x7f[0m" + becomes);
}

// verify and extract take the password as build does: from UTF-8 to the code page.
TEST(TerminalCommands, VerifyAndExtractTakeTheBuildsPasswordInItsCodePage) {
  const struct {
    const char* codePage;
    std::string password;
  } cases[] = {
      {"1252", "s\xC3\xA9same"},
      {"1250", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    TempDir dir;
    std::filesystem::create_directory(dir.File("in"));
    WriteBytes(dir.File("in/secret.txt"), std::vector<uint8_t>(100, 's'));
    const std::string exe = dir.File("out.exe");
    CommandRun build = RunCaptured(RunWholeLine, {"tarvex-sfx", "build", "--codepage", c.codePage, "-p", c.password,
                                                  "-o", exe, dir.File("in")});
    ASSERT_EQ(build.status, 0) << build.err;
    CommandRun verify =
        RunCaptured(RunWholeLine, {"tarvex-sfx", "verify", "--codepage", c.codePage, "-p", c.password, exe});
    EXPECT_EQ(verify.status, 0) << verify.err;
    EXPECT_NE(verify.out.find("1 files test-extracted"), std::string::npos) << verify.out;
    CommandRun extract = RunCaptured(RunWholeLine, {"tarvex-sfx", "extract", "--codepage", c.codePage, "-p",
                                                    c.password, exe, "-d", dir.File("out")});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(ReadBytes(dir.File("out/secret.txt")), std::vector<uint8_t>(100, 's'));
  }
}

TEST(TerminalCommands, EveryCommandShowsTheVersion) {
  for (const char* command : {"build", "info", "verify", "extract"}) {
    CommandRun run = RunCaptured(RunWholeLine, {"tarvex-sfx", command, "--version"});
    EXPECT_EQ(run.status, 0) << command << ": " << run.err;
    EXPECT_EQ(run.out, "tarvex-sfx test (stub " + std::to_string(StubImageSize) + " bytes)\n") << command;
  }
}

// A file the commands cannot read or write is named with the system's reason.
TEST(TerminalCommands, FilesThatCannotBeReadOrWrittenAreNamedWithTheReason) {
  TempDir dir;
  WriteBytes(dir.File("in.zip"), MakeZip({MakeEntry("a.txt", "a")}));
  const std::string missing = dir.File("missing.exe");
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"verify", missing}, "cannot read " + missing + ": No such file or directory"},
      {{"info", missing}, "cannot read " + missing + ": No such file or directory"},
      {{"extract", missing, "-d", dir.File("out")}, "cannot read " + missing + ": No such file or directory"},
      {{"build", "-o", dir.File("out.exe"), dir.File("missing.zip")},
       "cannot read " + dir.File("missing.zip") + ": No such file or directory"},
      {{"build", "-o", dir.File("no/out.exe"), dir.File("in.zip")},
       "cannot write " + dir.File("no/out.exe") + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "tarvex-sfx");
    CommandRun run = RunCaptured(RunWholeLine, words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarvex-sfx: " + c.message + "\n");
  }
}

// Quiet prints nothing but errors; normal prints results, warnings and the build's summary;
// verbose adds a line per entry.
TEST(TerminalCommands, EachCommandPrintsAsMuchAsItsVerbosityAsks) {
  TempDir dir;
  TestEntry link = MakeEntry("latest", "notes.txt", 0);
  link.versionMadeBy = 3 << 8 | 30;
  link.externalAttributes = 0120777u << 16;
  WriteBytes(dir.File("in.zip"), MakeZip({MakeEntry("notes.txt", std::string(3000, 'n')), link}));
  const std::string in = dir.File("in.zip"), exe = dir.File("out.exe");
  const std::string summary =
      exe + ": 2 files, 0 folders, 3009 bytes in, [0-9]+ bytes out \\([0-9]+\\.[0-9]%\\), [0-9]+\\.[0-9] s\n";
  const std::string ok = exe +
                         ": OK \\(start-up checks passed; 2 files test-extracted, each checked by its CRC-32 or its AES "
                         "authentication code\\)\n";
  const std::string warning = "tarvex-sfx: warning: " + in + ": entry \"latest\": a symbolic link.*\n";
  const struct {
    std::vector<std::string> words;
    std::string out, err;  // regular expressions for the whole of each
  } cases[] = {
      {{"build", "-q", "-o", exe, in}, "", ""},
      {{"build", "-o", exe, in}, ok + summary, warning},
      {{"build", "-v", "-o", exe, in},
       "  notes.txt: 3000 bytes, deflated to [0-9]+\n  latest: 9 bytes, stored\n  tested: notes.txt\n"
       "  tested: latest\n" + ok + summary,
       warning},
      {{"verify", "--quiet", exe}, "", ""},
      {{"verify", exe}, ok, ""},
      {{"verify", "--verbose", exe}, "  tested: notes.txt\n  tested: latest\n" + ok, ""},
      {{"extract", "-q", exe, "-d", dir.File("q")}, "", ""},
      {{"extract", exe, "-d", dir.File("n")},
       "  unzipping: " + dir.File("n/notes.txt") + "\n  unzipping: " + dir.File("n/latest") + "\n2 file.*\n", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "tarvex-sfx");
    CommandRun run = RunCaptured(RunWholeLine, words);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::regex_match(run.out, std::regex(c.out))) << Joined(c.words) << "\n" << run.out;
    EXPECT_TRUE(std::regex_match(run.err, std::regex(c.err))) << Joined(c.words) << "\n" << run.err;
  }
}

// An output inside the input folder, from an earlier build, is never zipped into the next:
// neither the program nor a set's disk folders.
TEST(TerminalCommands, TheOutputIsNotZippedWhenItLiesInTheInputFolder) {
  const std::vector<std::string> single = {"-o", "IN/out.exe"}, set = {"--span", "64k", "--language", "none", "-o", "IN/SETUP.EXE"};
  for (const std::vector<std::string>& options : {single, set}) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("in/.git"));
    WriteBytes(dir.File("in/a.txt"), {'a'});
    WriteBytes(dir.File("in/.git/HEAD"), {'h'});
    for (int round = 0; round < 2; ++round) {
      std::vector<std::string> words = {"tarvex-sfx", "build", "--exclude", ".git"};
      for (const std::string& option : options)
        words.push_back(option.rfind("IN/", 0) == 0 ? dir.File("in") + option.substr(2) : option);
      words.push_back(dir.File("in"));
      CommandRun run = RunCaptured(RunWholeLine, words);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find(": 1 files, 0 folders, 1 bytes in,"), std::string::npos) << options[0] << round << run.out;
    }
  }
}

// A release keeps its options in a file; what the command line gives after it wins.
TEST(TerminalCommands, BuildTakesItsOptionsFromAFile) {
  TempDir dir;
  WriteBytes(dir.File("in.zip"), MakeZip({MakeEntry("a.txt", "a")}));
  const std::string options = "# release options\n--question=Install R\xC3\xA9sum\xC3\xA9 1.0?\n--caption Demo Setup\n"
                              "-o " + dir.File("from-file.exe") + "\n-q\n";
  WriteBytes(dir.File("release.opts"), std::vector<uint8_t>(options.begin(), options.end()));
  CommandRun build = RunCaptured(RunWholeLine, {"tarvex-sfx", "build", "--options-file", dir.File("release.opts"),
                                                "--caption", "From the line", dir.File("in.zip")});
  EXPECT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(build.out, "") << "quiet, from the file";
  CommandRun info = RunCaptured(RunWholeLine, {"tarvex-sfx", "info", dir.File("from-file.exe")});
  EXPECT_NE(info.out.find("start-up question \"Install R\xC3\xA9sum\xC3\xA9 1.0?\""), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("caption           \"From the line\""), std::string::npos) << info.out;

  WriteBytes(dir.File("bad.opts"), {'i', 'n', '.', 'z', 'i', 'p', '\n'});
  const struct {
    std::string file;
    int status;
    std::string err;
  } failures[] = {
      {dir.File("bad.opts"), 2,
       "tarvex-sfx: " + dir.File("bad.opts") + ":1: not an option: in.zip\nTry 'tarvex-sfx --help'.\n"},
      {dir.File("none.opts"), 1, "tarvex-sfx: cannot read " + dir.File("none.opts") + ": No such file or directory\n"},
  };
  for (const auto& f : failures) {
    CommandRun run = RunCaptured(RunWholeLine, {"tarvex-sfx", "build", "--options-file=" + f.file, dir.File("in.zip")});
    EXPECT_EQ(run.status, f.status);
    EXPECT_EQ(run.err, f.err);
  }
}

// A name with a line break cannot print a line of its own in a message; option texts,
// stored in UTF-8, are shown as they are.
TEST(TerminalCommands, MessagesKeepNamesOnTheirLineAndShowTextsInUtf8) {
  TempDir dir;
  // The builder refuses a name with a line break: it is put in after the build, as a
  // hostile archive holds it.
  SfxOptions options;
  options.caption = "Caf\xC3\xA9 \xE2\x82\xAC";  // UTF-8, as the builder stores it
  std::string exe = BuildInto(dir.path(), {MakeEntry("two_[fake] line.txt", "data")}, options);
  std::vector<uint8_t> file = ReadBytes(exe);
  for (size_t at = 0; at + 19 <= file.size(); ++at)
    if (memcmp(&file[at], "two_[fake] line.txt", 19) == 0) file[at + 3] = '\n';
  std::string error;
  ASSERT_TRUE(SealImageChecksum(&file, &error) && SealPeChecksum(&file, &error)) << error;
  WriteBytes(exe, file);
  CommandRun verify = RunCaptured(RunVerify, {"verify", exe});
  EXPECT_EQ(verify.status, 1);
  EXPECT_EQ(verify.err.find("\n[fake]"), std::string::npos) << verify.err;
  EXPECT_NE(verify.err.find("two\\x0a[fake] line.txt"), std::string::npos) << verify.err;
  CommandRun info = RunCaptured(RunInfo, {"info", exe});
  EXPECT_NE(info.out.find("caption           \"Caf\xC3\xA9 \xE2\x82\xAC\"\n"), std::string::npos) << info.out;
}

// What a new user meets: verify on a plain ZIP points at build, and an empty folder (or
// one whose files are all excluded) builds with a warning.
TEST(TerminalCommands, PlainZipsAndEmptyFoldersAreExplained) {
  TempDir dir;
  WriteBytes(dir.File("plain.zip"), MakeZip({MakeEntry("a.txt", "a")}));
  CommandRun verify = RunCaptured(RunWholeLine, {"tarvex-sfx", "verify", dir.File("plain.zip")});
  EXPECT_EQ(verify.status, 1);
  EXPECT_EQ(verify.err, "tarvex-sfx: no self-extractor header in " + dir.File("plain.zip") +
                            ": it is a plain ZIP archive; tarvex-sfx build -o OUT.exe " + dir.File("plain.zip") +
                            " makes one of it\n");

  std::filesystem::create_directories(dir.File("empty"));
  std::filesystem::create_directories(dir.File("backups"));
  WriteBytes(dir.File("backups/a.bak"), {'b'});
  const std::vector<std::string> emptyLine = {"tarvex-sfx", "build", "-o", dir.File("e.exe"), dir.File("empty")};
  const std::vector<std::string> excludedLine = {"tarvex-sfx", "build",           "--exclude",         "*.bak",
                                                 "-o",         dir.File("b.exe"), dir.File("backups")};
  for (const auto& words : {emptyLine, excludedLine}) {
    CommandRun build = RunCaptured(RunWholeLine, words);
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(build.err, "tarvex-sfx: warning: " + words.back() +
                             ": nothing to zip (the folder is empty, or everything in it is excluded); the "
                             "self-extractor will unzip no files\n");
  }
}
