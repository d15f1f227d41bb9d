// Silent runs under Wine: the driver watches for a window from the start to the exit and
// reports any, so every scenario here proves that none appeared. Checked: the folder from
// the command line, existing files kept or replaced by the switches and the builder's
// default, the password switch, errors as exit code 2 with their line in the log, and the
// log's lines for what was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialog_runs.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
const std::vector<TestEntry> kFiles = {MakeEntry("readme.txt", "New text.\n"), MakeEntry("docs/guide.txt", "Guide.\n")};
// Watches the whole run: the wait ends when the program does.
const char kWatchToTheEnd[] = "no-window 600000\nexit\n";

std::string SilentRun(const std::string& exe, const std::string& tail) {
  return RunDialogScenario(StartLine(exe, tail) + kWatchToTheEnd);
}

std::string NoWindowExit(int code) { return "no window\nexit " + std::to_string(code) + "\n"; }
}  // namespace

TEST(Silent, UnzipsWithoutAnyWindowAndLogsEveryFile) {
  SfxOptions options;
  options.question = "Install the demo?";
  options.questionButtons = QuestionYesNo;
  std::string exe = WriteSelfExtractor("silent.exe", kFiles, options);
  std::string out = FreshRunPath("silent out");
  std::string log = FreshRunPath("silent.log");
  EXPECT_EQ(SilentRun(exe, " /SILENT /log \"" + ConvertToWinePath(log) + "\" /auto " + ConvertToWinePath(out)),
            NoWindowExit(0));
  EXPECT_EQ(ReadFileText(out + "/readme.txt"), "New text.\n");
  EXPECT_EQ(ReadFileText(out + "/docs/guide.txt"), "Guide.\n");
  std::string folder = ConvertToWinePath(out);
  EXPECT_EQ(ReadFileText(log), "unzipped " + folder + "\\readme.txt\nunzipped " + folder + "\\docs\\guide.txt\n");
}

TEST(Silent, ExistingFilesAreKeptOrReplacedAsTheSwitchesAndTheBuilderSay) {
  struct Case {
    bool builderOverwrites;
    std::string switches;
    std::string readme;
    std::string logged;
  } cases[] = {
      {false, "", "Old text.\n", "kept"},
      {false, " /overwrite", "New text.\n", "unzipped"},
      {true, "", "New text.\n", "unzipped"},
      {true, " /keep", "Old text.\n", "kept"},
      {true, " /overwrite /KEEP", "Old text.\n", "kept"},
  };
  for (const Case& c : cases) {
    SfxOptions options;
    options.overwriteByDefault = c.builderOverwrites;
    std::string exe = WriteSelfExtractor("existing.exe", kFiles, options);
    std::string out = FreshRunPath("existing");
    std::filesystem::create_directories(out);
    std::ofstream(out + "/readme.txt") << "Old text.\n";
    std::string log = FreshRunPath("existing.log");
    EXPECT_EQ(SilentRun(exe, " /silent /auto " + ConvertToWinePath(out) + c.switches + " /log " +
                                 ConvertToWinePath(log)),
              NoWindowExit(0))
        << c.switches;
    EXPECT_EQ(ReadFileText(out + "/readme.txt"), c.readme) << c.switches;
    EXPECT_EQ(ReadFileText(log).substr(0, c.logged.size() + 1), c.logged + " ") << c.switches;
  }
}

// Both kinds of encryption, the traditional one and AES.
TEST(Silent, ThePasswordComesFromItsSwitchAndEveryErrorIsCodeTwoWithItsLogLine) {
  const std::string locked = WriteSelfExtractor("locked.exe", {EncryptedEntry("secret.txt", "Hidden.\n", "open sesame")});
  const std::string aes = WriteSelfExtractor("aes.exe", {AesEncryptedEntry("secret.txt", "Hidden.\n", "open sesame")});
  struct Case {
    const std::string* exe;
    std::string switches;
    int code;
    std::string logged;
  } cases[] = {
      {&locked, " /password \"open sesame\"", 0, "unzipped "},
      {&locked, "", 2, "error No password specified\n"},
      {&locked, " /password wrong", 2, "error Incorrect password specified\n"},
      {&aes, " /password \"open sesame\"", 0, "unzipped "},
      {&aes, " /password wrong", 2, "error Incorrect password specified\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.exe + c.switches);
    std::string out = FreshRunPath("locked");
    std::string log = FreshRunPath("locked.log");
    EXPECT_EQ(SilentRun(*c.exe, " /silent /log " + ConvertToWinePath(log) + c.switches + " /auto " + ConvertToWinePath(out)),
              NoWindowExit(c.code));
    EXPECT_EQ(ReadFileText(log).substr(0, c.logged.size()), c.logged);
    EXPECT_EQ(ReadFileText(out + "/secret.txt"), c.code == 0 ? "Hidden.\n" : "<missing>");
  }
}

// A system without the cryptography AES needs (bcrypt.dll, from Windows 7 on; here Wine
// is told not to load it) is told so, with code 2 and nothing written, not left guessing.
TEST(Silent, WithoutTheSystemsAesAnAesFileSaysWhatItNeeds) {
  const std::string aes = WriteSelfExtractor("no-cng.exe", {AesEncryptedEntry("secret.txt", "Hidden.\n", "open sesame")});
  std::string out = FreshRunPath("no-cng");
  std::string log = FreshRunPath("no-cng.log");
  // Wine reads its DLL choices when a process starts, from the environment it starts in.
  ScenarioResult run = RunScenario(StartLine(aes, " /silent /log " + ConvertToWinePath(log) +
                                                      " /password \"open sesame\" /auto " + ConvertToWinePath(out)) +
                                       kWatchToTheEnd,
                                   {"WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d;bcrypt=d"});
  EXPECT_EQ(run.transcript, NoWindowExit(2)) << run.errors;
  EXPECT_EQ(ReadFileText(log), "error This file is encrypted with AES, which needs Windows 7 or later.\n");
  EXPECT_EQ(ReadFileText(out + "/secret.txt"), "<missing>");
}

TEST(Silent, ADamagedFileAndASwitchWithoutItsValueEndWithCodeTwoAndNoWindow) {
  std::string exe = WriteSelfExtractor("damaged.exe", kFiles);
  {
    std::fstream file(exe, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-40, std::ios::end);
    file.put('\x55');
  }
  std::string log = FreshRunPath("damaged.log");
  EXPECT_EQ(SilentRun(exe, " /silent /log " + ConvertToWinePath(log)), NoWindowExit(2));
  // The damage lies in the directory at the end, found after the first entries: the
  // log's last line says why the run ended.
  std::string logged = ReadFileText(log);
  size_t lastLine = logged.rfind('\n', logged.size() - 2);
  EXPECT_EQ(logged.substr(lastLine == std::string::npos ? 0 : lastLine + 1, 6), "error ") << logged;

  std::string fine = WriteSelfExtractor("novalue.exe", kFiles);
  EXPECT_EQ(SilentRun(fine, " /silent /log"), NoWindowExit(2));
  EXPECT_EQ(SilentRun(fine, " /password /silent"), NoWindowExit(2));
}

TEST(Silent, AnInstallerRunsItsProgramFromItsOwnFolderWithoutAWindow) {
  std::ifstream in(TARVEX_RUN_PROBE, std::ios::binary);
  std::string probe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SfxOptions options;
  options.runProgram = "probe.exe";
  options.runArguments = "exit=12";
  options.tempFolder = true;
  std::string exe = WriteSelfExtractor("quiet setup.exe", {MakeEntry("probe.exe", probe)}, options);
  std::string temp = FreshRunPath("quiet temp");
  std::filesystem::create_directories(temp);
  std::string record = FreshRunPath("quiet.record");
  EXPECT_EQ(RunDialogScenario("env TARVEX_PROBE_LOG " + ConvertToWinePath(record) + "\nenv TMP " +
                              ConvertToWinePath(temp) + "\n" + StartLine(exe, " /silent") + kWatchToTheEnd),
            NoWindowExit(12));
  EXPECT_NE(ReadFileText(record), "<missing>");
  EXPECT_TRUE(std::filesystem::is_empty(temp));
}

TEST(Switches, HelpShowsTheSwitchesAndExitCodesExceptInASilentRun) {
  std::string exe = WriteSelfExtractor("help.exe", kFiles);
  for (const char* tail : {" /?", " -?", " /x /HELP"}) {
    std::string transcript = RunDialogScenario(StartLine(exe, tail) + "window\npress 1\nexit\n");
    EXPECT_EQ(transcript.rfind("window \"Tarvex Self-Extractor\" owner=none icon=none\n", 0), 0u) << tail << transcript;
    EXPECT_NE(transcript.find("/silent"), std::string::npos) << tail;
    EXPECT_NE(transcript.find("Exit codes: 0 done, 1 cancelled, 2 error, 3 the program could not be started"),
              std::string::npos)
        << tail;
    EXPECT_EQ(transcript.substr(transcript.size() - 7), "exit 0\n") << tail;
  }
  EXPECT_EQ(SilentRun(exe, " /? /silent"), NoWindowExit(0));
}

TEST(Switches, TheDefaultFolderNamesEnvironmentVariablesExpandedOnTheUsersMachine) {
  std::string base = FreshRunPath("expanded base");
  SfxOptions options;
  options.defaultFolder = "%TARVEX_TEST_BASE%\\Demo";
  std::string exe = WriteSelfExtractor("expand.exe", kFiles, options);
  EXPECT_EQ(RunDialogScenario("env TARVEX_TEST_BASE " + ConvertToWinePath(base) + "\n" + StartLine(exe, " /silent") +
                              kWatchToTheEnd),
            NoWindowExit(0));
  EXPECT_EQ(ReadFileText(base + "/Demo/readme.txt"), "New text.\n");
  // Shown expanded in the dialog, too.
  EXPECT_EQ(RunDialogScenario("env TARVEX_TEST_BASE " + ConvertToWinePath(base) + "\n" + StartLine(exe) +
                              "window\npress 2\nexit\n"),
            MainDialogReport(IdleView("expand.exe", ShownPath(base + "/Demo"))) + "exit 0\n");
}

TEST(Switches, OverwriteAndKeepDecideInTheDialogToo) {
  std::string exe = WriteSelfExtractor("keep.exe", kFiles);
  struct Case {
    std::string switches;
    std::string readme;
  } cases[] = {
      {" /keep", "Old text.\n"},
      {" /OVERWRITE", "New text.\n"},
  };
  for (const Case& c : cases) {
    std::string out = FreshRunPath("dialog existing");
    std::filesystem::create_directories(out);
    std::ofstream(out + "/readme.txt") << "Old text.\n";
    // Unattended: the dialog unzips by itself and closes; a question would keep it open.
    EXPECT_EQ(RunDialogScenario(StartLine(exe, c.switches + " /auto " + ConvertToWinePath(out)) + "exit\n"),
              "exit 0\n")
        << c.switches;
    EXPECT_EQ(ReadFileText(out + "/readme.txt"), c.readme) << c.switches;
    EXPECT_EQ(ReadFileText(out + "/docs/guide.txt"), "Guide.\n") << c.switches;
  }
}
