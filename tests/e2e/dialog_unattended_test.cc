// Unattended runs under Wine: AUTO with its folder forms (too long, relative), the header
// flag and NOAUTO against it, the default folder from TMP, TEMP and the Windows folder,
// the folders a failed run made, and an entry of the longest codes through the stub's
// decoder. An unattended run that succeeds shows no result box and ends by itself, so
// the scenario only waits for the exit; a box would keep the program running past it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialog_runs.h"
#include "stub_runs.h"
#include "unit/longest_codes.h"
#include "wine_bed.h"

namespace {
const std::vector<TestEntry> kFiles = {MakeEntry("readme.txt", "Read me first.\n"),
                                       MakeEntry("docs/guide.txt", "The guide.\n")};

void ExpectUnzippedInto(const std::string& folder) {
  EXPECT_EQ(ReadFileText(folder + "/readme.txt"), "Read me first.\n") << folder;
  EXPECT_EQ(ReadFileText(folder + "/docs/guide.txt"), "The guide.\n") << folder;
}
}  // namespace

TEST(Unattended, AutoAndItsFolder) {
  std::string byBuilder = FreshRunPath("auto default");
  SfxOptions options;
  options.defaultFolder = ConvertToWinePath(byBuilder);
  std::string exe = WriteSelfExtractor("auto.exe", kFiles, options);
  std::string unquoted = FreshRunPath("auto unquoted");
  std::string quoted = FreshRunPath("auto quoted");
  std::string fromTmp = FreshRunPath("auto tmp");
  struct Case {
    std::string environment;
    std::string tail;
    std::string folder;
  } cases[] = {
      // An unquoted folder runs to the end of the tail, blanks included.
      {"", " /auto " + ConvertToWinePath(unquoted), unquoted},
      {"", " -AUTO \"" + ConvertToWinePath(quoted) + "\" /x -y", quoted},
      {"", " /AUTO", byBuilder},
      // Two quotes empty the folder, and the temporary folder is used.
      {"env TMP " + ConvertToWinePath(fromTmp) + "\n", " /Auto \"\"", fromTmp},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunDialogScenario(c.environment + StartLine(exe, c.tail) + "exit\n"), "exit 0\n") << c.tail;
    ExpectUnzippedInto(c.folder);
  }
}

TEST(Unattended, TheHeaderFlagAndNoAutoAgainstIt) {
  std::string out = FreshRunPath("flag");
  SfxOptions options;
  options.defaultFolder = ConvertToWinePath(out);
  options.unattendedByDefault = true;
  std::string exe = WriteSelfExtractor("flag.exe", kFiles, options);

  EXPECT_EQ(RunDialogScenario(StartLine(exe, " /NoAuto") + "window\npress 2\nexit\n"),
            MainDialogReport(IdleView("flag.exe", ShownPath(out))) + "exit 0\n");
  EXPECT_FALSE(std::filesystem::exists(out));

  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "exit\n"), "exit 0\n");
  ExpectUnzippedInto(out);
}

TEST(Unattended, TheDefaultFolderFromTheEnvironment) {
  const std::string tooLong = "C:\\" + std::string(300, 'x');
  struct Case {
    std::string environment;
    std::string shown;
  } cases[] = {
      {"env TMP Z:\\tarvex\\tmp\\\nenv TEMP C:\\unused\n", "Z:\\\\tarvex\\\\tmp"},
      {"env TMP \"\"\nenv TEMP C:\\from-temp\\\n", "C:\\\\from-temp"},
      // A value too long for its buffer counts as not set.
      {"env TMP " + tooLong + "\nenv TEMP C:\\fallback\n", "C:\\\\fallback"},
      {"env TMP D:/TEMP/\n", "D:/TEMP/"},
      {"env TMP\nenv TEMP\n", "C:\\\\windows\\\\TEMP"},
      {"env TMP C:\\\n", "C:\\\\"},
  };
  std::string exe = WriteSelfExtractor("temp.exe", kFiles);
  for (const Case& c : cases)
    EXPECT_EQ(RunDialogScenario(c.environment + StartLine(exe) + "window\npress 2\nexit\n"),
              MainDialogReport(IdleView("temp.exe", c.shown)) + "exit 0\n")
        << c.environment;
}

TEST(Unattended, AFolderTooLongIsRefusedNotCut) {
  // The folder given is 268 characters; cut to 260 it would name "...\app", which exists.
  const std::string base = FreshRunPath("long folder");
  const std::string shownBase = ConvertToWinePath(base);
  const std::string pad(255 - shownBase.size(), 'p');
  const std::string given = shownBase + "\\" + pad + "\\application";
  ASSERT_EQ(given.size(), 268u);
  std::filesystem::create_directories(base + "/" + pad + "/app");
  std::ofstream(base + "/" + pad + "/app/readme.txt") << "old";
  const std::string exe = WriteSelfExtractor("long.exe", kFiles);

  EXPECT_EQ(
      RunDialogScenario(StartLine(exe, " /auto \"" + given + "\"") + "window\npress 1\nexit\n"),
      BoxReport("Tarvex Self-Extractor", "error", {kOkButton}, "Error in folder name specfied on the command line.") +
          "exit 2\n");
  EXPECT_EQ(ReadFileText(base + "/" + pad + "/app/readme.txt"), "old");
  EXPECT_FALSE(std::filesystem::exists(base + "/" + pad + "/app/docs"));
  EXPECT_FALSE(std::filesystem::exists(base + "/" + pad + "/application"));
}

TEST(Unattended, ARelativeFolderIsTheCallersNotTheProgramsOne) {
  const std::string caller = FreshRunPath("caller");
  std::filesystem::create_directories(caller);
  const std::string exe = WriteSelfExtractor("relative.exe", kFiles);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(caller);
  const std::string transcript = RunDialogScenario(StartLine(exe, " /auto rel\\out") + "exit\n");
  std::filesystem::current_path(previous);
  EXPECT_EQ(transcript, "exit 0\n");
  ExpectUnzippedInto(caller + "/rel/out");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(exe).parent_path() / "rel"));
}

TEST(Unattended, AFailedRunLeavesNoFolderItMadeForNothing) {
  const std::string out = FreshRunPath("failed run");
  std::filesystem::create_directories(out);
  TestEntry damaged = MakeEntry("readme.txt", "Read me first.\n");
  damaged.crc = 1;
  const std::string exe = WriteSelfExtractor("failed.exe", {damaged});
  const std::string given = ConvertToWinePath(out) + "\\new\\deep";
  const std::string transcript =
      RunDialogScenario(StartLine(exe, " /auto " + given) + "window\nwindow\npress 1\nexit\n");
  EXPECT_NE(transcript.find("Bad CRC"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.substr(transcript.size() - 7), "exit 2\n") << transcript;
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_FALSE(std::filesystem::exists(out + "/new"));
}

TEST(Unattended, TheLongestCodesDecodeInTheStubsOwnBuild) {
  // The stub is a 32-bit program, whose fast loop refills a 32-bit bit buffer: an entry of
  // 15-bit codes with 28 bits of distance, over and over, decodes there as on the host.
  std::vector<uint8_t> before(32768 + 300);
  for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  const int rounds = 400;
  const std::vector<uint8_t> expected = LongestCodesOutput(before, rounds);
  TestEntry entry = MakeEntry("longest.bin", std::string(expected.begin(), expected.end()));
  entry.rawData = LongestCodesStream(before, rounds);
  const std::string exe = WriteSelfExtractor("longest.exe", {entry});
  const std::string out = FreshRunPath("longest codes");
  EXPECT_EQ(RunDialogScenario(StartLine(exe, " /auto " + ConvertToWinePath(out)) + "exit\n"), "exit 0\n");
  EXPECT_TRUE(ReadFileText(out + "/longest.bin") == std::string(expected.begin(), expected.end()))
      << "the stub's output differs from the stream's";
}
