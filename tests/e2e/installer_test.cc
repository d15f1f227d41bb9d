// The installer mode under Wine, with a real program as payload: the probe records its
// command line, current folder and environment and ends with a chosen code; a .cmd file
// stands for the kinds Windows opens through their association. Checked: the program is
// started by its full path from the unzip folder with its arguments and those after "--",
// its code becomes the self-extractor's, and a temporary folder of the run's own is used
// and removed, a file still held open excepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "dialog_runs.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
std::string ProbeBytes() {
  std::ifstream in(TARVEX_RUN_PROBE, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<TestEntry> InstallerFiles() {
  return {MakeEntry("bin/probe.exe", ProbeBytes()), MakeEntry("data.txt", "payload\n"),
          MakeEntry("docs/readme.txt", "Read me.\n")};
}

// The probe's record as name -> value.
std::map<std::string, std::string> ReadRecord(const std::string& path) {
  std::map<std::string, std::string> record;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a .cmd file's echo
    size_t blank = line.find(' ');
    if (blank != std::string::npos) record[line.substr(0, blank)] = line.substr(blank + 1);
  }
  return record;
}

// The entries of a Linux folder, by name.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ProbeEnvironment(const std::string& log) { return "env TARVEX_PROBE_LOG " + ConvertToWinePath(log) + "\n"; }
}  // namespace

TEST(Installer, RunsTheProgramByItsFullPathWithItsArgumentsAndExitsWithItsCode) {
  SfxOptions options;
  options.runProgram = "bin/probe.exe";
  options.runArguments = "exit=7 \"two words\" x";
  std::string exe = WriteSelfExtractor("setup one.exe", InstallerFiles(), options);
  std::string out = FreshRunPath("unzip here");
  std::string log = FreshRunPath("probe.log");
  std::string folder = ConvertToWinePath(out);
  EXPECT_EQ(RunDialogScenario(ProbeEnvironment(log) +
                              StartLine(exe, " /AUTO \"" + folder + "\" -- \"more words\" /q") + "exit\n"),
            "exit 7\n");
  auto record = ReadRecord(log);
  EXPECT_EQ(record["command"], "\"" + folder + "\\bin\\probe.exe\" exit=7 \"two words\" x \"more words\" /q");
  EXPECT_EQ(record["folder"], folder);
  EXPECT_EQ(record["variable"], folder);
  EXPECT_EQ(ReadFileText(out + "/docs/readme.txt"), "Read me.\n");
}

TEST(Installer, NothingIsRunAfterTheUserClosesTheDialogWithoutUnzipping) {
  SfxOptions options;
  options.runProgram = "bin/probe.exe";
  std::string exe = WriteSelfExtractor("closed.exe", InstallerFiles(), options);
  std::string log = FreshRunPath("closed.log");
  EXPECT_EQ(RunDialogScenario(ProbeEnvironment(log) + StartLine(exe) + "window\npress 2\nexit\n"),
            MainDialogReport(IdleView("closed.exe", ShownTempFolder())) + "exit 0\n");
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST(Installer, ATemporaryFolderOfTheRunsOwnIsUsedAndRemoved) {
  SfxOptions options;
  options.runProgram = "bin/probe.exe";
  options.runArguments = "exit=0";
  options.tempFolder = true;
  std::string exe = WriteSelfExtractor("temp setup.exe", InstallerFiles(), options);
  std::string temp = FreshRunPath("user temp");
  std::filesystem::create_directories(temp);
  // A folder prepared by someone else under the user's temporary folder, holding a
  // program of the same name, is neither used nor removed.
  std::filesystem::create_directories(temp + "/tvx0000000000000000/bin");
  std::ofstream(temp + "/tvx0000000000000000/bin/probe.exe") << "planted";
  std::string log = FreshRunPath("temp.log");
  std::string environment = ProbeEnvironment(log) + "env TMP " + ConvertToWinePath(temp) + "\n";
  std::string folders[2];
  for (std::string& folder : folders) {
    EXPECT_EQ(RunDialogScenario(environment + StartLine(exe) + "exit\n"), "exit 0\n");
    auto record = ReadRecord(log);
    folder = record["folder"];
    EXPECT_TRUE(std::regex_match(folder, std::regex(std::regex_replace(ConvertToWinePath(temp), std::regex(R"(\\)"),
                                                                       R"(\\)") +
                                                    R"(\\tvx[0-9a-f]{16})")))
        << folder;
    EXPECT_EQ(record["data"], "payload") << "the unzip ends before the program starts";
    EXPECT_EQ(FolderNames(temp), std::vector<std::string>{"tvx0000000000000000"});
  }
  EXPECT_NE(folders[0], folders[1]);
  EXPECT_EQ(ReadFileText(temp + "/tvx0000000000000000/bin/probe.exe"), "planted");
}

TEST(Installer, AFileStillHeldOpenIsLeftAndTheRestRemoved) {
  SfxOptions options;
  options.runProgram = "bin/probe.exe";
  options.runArguments = "hold=held.txt exit=3";
  options.tempFolder = true;
  std::string exe = WriteSelfExtractor("held.exe", InstallerFiles(), options);
  std::string temp = FreshRunPath("held temp");
  std::filesystem::create_directories(temp);
  std::string log = FreshRunPath("held.log");
  EXPECT_EQ(RunDialogScenario(ProbeEnvironment(log) + "env TMP " + ConvertToWinePath(temp) + "\n" + StartLine(exe) +
                              "exit\n"),
            "exit 3\n");
  // The holding copy runs from bin/probe.exe, so that file is in use too; data.txt and
  // docs/readme.txt, which nothing holds, are gone.
  std::vector<std::string> left = FolderNames(temp);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(FolderNames(temp + "/" + left[0]), (std::vector<std::string>{"bin", "held.txt"}));
  EXPECT_EQ(FolderNames(temp + "/" + left[0] + "/bin"), std::vector<std::string>{"probe.exe"});
}

TEST(Installer, ACommandFileIsOpenedAsWindowsOpensItAndItsCodeReturned) {
  SfxOptions options;
  options.runProgram = "setup files/install.cmd";
  options.runArguments = "first \"second one\"";
  std::vector<TestEntry> files = {
      MakeEntry("setup files/install.cmd", "@echo args %* > \"%TARVEX_PROBE_LOG%\"\r\n"
                                           "@echo folder %CD% >> \"%TARVEX_PROBE_LOG%\"\r\n"
                                           "@exit /b 4\r\n")};
  std::string exe = WriteSelfExtractor("cmd setup.exe", files, options);
  std::string out = FreshRunPath("cmd out");
  std::string log = FreshRunPath("cmd.log");
  EXPECT_EQ(RunDialogScenario(ProbeEnvironment(log) + StartLine(exe, " /auto " + ConvertToWinePath(out)) + "exit\n"),
            "exit 4\n");
  auto record = ReadRecord(log);
  EXPECT_EQ(record["args"], "first \"second one\" ");
  EXPECT_EQ(record["folder"], ConvertToWinePath(out) + " ");
}

TEST(Installer, ACommandOverItsLimitIsNotStartedAndEndsWithItsOwnCode) {
  SfxOptions options;
  options.runProgram = "bin/probe.exe";
  std::string exe = WriteSelfExtractor("long.exe", InstallerFiles(), options);
  std::string out = FreshRunPath("long out");
  std::string log = FreshRunPath("long.log");
  std::string record = FreshRunPath("long.record");
  // The quoted path and the blank leave fewer than 4,095 characters for arguments.
  std::string tail = " /silent /log " + ConvertToWinePath(log) + " /auto " + ConvertToWinePath(out) + " -- " +
                     std::string(4095, 'a');
  EXPECT_EQ(RunDialogScenario(ProbeEnvironment(record) + StartLine(exe, tail) + "no-window 600000\nexit\n"),
            "no window\nexit 3\n");
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_EQ(ReadFileText(out + "/data.txt"), "payload\n");
  std::string logged = ReadFileText(log);
  EXPECT_NE(logged.find("error Error 206 running command bin\\probe.exe\n"), std::string::npos) << logged;
}
