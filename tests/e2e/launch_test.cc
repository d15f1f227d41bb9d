// The main dialog's Run Tarvex, Help and About commands under Wine. A small program that
// records its command line stands in for the archiver; each test registers it under
// HKCR\tarvex\shell\open\command and removes the key again, so other tests see none.
// Shift is held with the driver's key-down, which sets the dialog thread's key state.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bounded_process.h"
#include "builder/sfx/image_checksum.h"
#include "builder/pe/pe_checksum.h"
#include "dialog_runs.h"
#include "image/sfx_header.h"
#include "stub_runs.h"
#include "time_scale.h"
#include "wine_bed.h"

namespace {
const char kCommandKey[] = "HKCR\\tarvex\\shell\\open\\command";
const char kNotFound[] =
    "Tarvex not found on your system.\n\n"
    "Tarvex is a Zip archiver for Windows: it creates Zip files, shows what they hold and unzips "
    "them. Install it from where you get your software; once it is installed, Run Tarvex opens this file in it.";
const std::vector<TestEntry> kOneFile = {MakeEntry("readme.txt", "Read me first.\n")};
// The stub waits for a program it starts to come up, so its record is there by the time
// the stub ends; this only bounds the look for it.
const int kRecordWaitMs = 30000;

void RegisterCommand(const std::string& value) {
  BoundedRun add = RunBounded({"wine", "reg", "add", kCommandKey, "/ve", "/d", value, "/f"},
                              WineEnvironmentVariables(), GetWineCommandLimitMs());
  ASSERT_EQ(add.exitStatus, 0) << add.err;
}

void DeleteTarvexKey() {
  // Fails harmlessly when there is no key.
  RunBounded({"wine", "reg", "delete", "HKCR\\tarvex", "/f"}, WineEnvironmentVariables(), GetWineCommandLimitMs());
}

// A fresh folder holding a copy of the recording program; returns the copy's Linux path.
std::string PlaceRecorder(const std::string& folderName) {
  std::string folder = FreshRunPath(folderName);
  std::filesystem::create_directories(folder);
  std::string recorder = folder + "/record_args.exe";
  std::filesystem::copy_file(TARVEX_RECORD_ARGS, recorder);
  return recorder;
}

// The command line the recorder at this path was started with, waiting up to waitMs for
// it to appear; "<not started>" when it did not.
std::string RecordedCommandLine(const std::string& recorder, int waitMs) {
  std::string args = recorder + ".args";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!std::filesystem::exists(args) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return std::filesystem::exists(args) ? ReadFileText(args) : "<not started>";
}

// The self-extractor with its SfxFlags changed to flags and its checksum sealed again.
void SetSfxFlags(const std::string& path, DWORD flags) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  long at = FindSfxHeader(file, file.size());
  ASSERT_GE(at, 0);
  SfxHeaderRecord header = ReadSfxHeader(file, at);
  header.flags = flags;
  WriteSfxHeader(&file, at, header);
  std::string error;
  ASSERT_TRUE(SealImageChecksum(&file, &error)) << error;
  ASSERT_TRUE(SealPeChecksum(&file, &error)) << error;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

class ArchiverLaunch : public ::testing::Test {
 protected:
  void SetUp() override { DeleteTarvexKey(); }
  void TearDown() override { DeleteTarvexKey(); }
};
}  // namespace

TEST_F(ArchiverLaunch, StartsTheRegisteredProgramOnThisFileAndCloses) {
  std::string exe = WriteSelfExtractor("launch.exe", kOneFile);
  std::string recorder = PlaceRecorder("archiver");
  std::string program = ConvertToWinePath(recorder);
  std::string quotedExe = "\"" + ConvertToWinePath(exe) + "\"";
  struct Case {
    std::string registered;
    std::string started;  // the recorder's command line
  } cases[] = {
      {program + " \"%1\"", program + " " + quotedExe},
      {program + " /view \"%1\"", program + " " + quotedExe},  // only the program part is kept
      {"\"" + program + "\" \"%1\"", "\"" + program + "\" " + quotedExe},
      {program, program},  // no blank: used whole, without the path
  };
  for (const Case& c : cases) {
    std::filesystem::remove(recorder + ".args");
    RegisterCommand(c.registered);
    EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\npress 113\nexit\n"),
              MainDialogReport(IdleView("launch.exe", ShownTempFolder())) + "exit 0\n")
        << c.registered;
    EXPECT_EQ(RecordedCommandLine(recorder, ScaleMs(kRecordWaitMs)), c.started) << c.registered;
  }
}

// Installers register a program in a folder with blanks in quotes: the whole quoted path
// is started, never the part before its first blank (a program planted there, "Some.exe"
// beside the folder "Some Dir", would be started in its place).
TEST_F(ArchiverLaunch, AQuotedProgramPathWithBlanksIsStartedWhole) {
  std::string exe = WriteSelfExtractor("blanks.exe", kOneFile);
  std::string recorder = PlaceRecorder("Some Dir");
  std::string decoy = FreshRunPath("Some.exe");
  std::filesystem::copy_file(TARVEX_RECORD_ARGS, decoy);
  std::string program = ConvertToWinePath(recorder);
  RegisterCommand("\"" + program + "\" \"%1\"");
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\npress 113\nexit\n"),
            MainDialogReport(IdleView("blanks.exe", ShownTempFolder())) + "exit 0\n");
  EXPECT_EQ(RecordedCommandLine(recorder, ScaleMs(kRecordWaitMs)), "\"" + program + "\" \"" + ConvertToWinePath(exe) + "\"");
  EXPECT_FALSE(std::filesystem::exists(decoy + ".args"));
  std::filesystem::remove(decoy);
}

TEST_F(ArchiverLaunch, ASpannedSetOfZipFilesIsOpenedByItsZipName) {
  std::string recorder = PlaceRecorder("spanned-archiver");
  std::string program = ConvertToWinePath(recorder);
  RegisterCommand(program + " \"%1\"");
  struct Case {
    DWORD flags;
    std::string name;
    std::string openedName;
  } cases[] = {
      {FlagSpanned, "zipdisks.exe", "zipdisks.zip"},
      {FlagSpanned | FlagSegmentsNamedExe, "exedisks.exe", "exedisks.exe"},
      {FlagSegmentsNamedExe, "single.exe", "single.exe"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(recorder + ".args");
    std::string exe = WriteSelfExtractor(c.name, kOneFile);
    SetSfxFlags(exe, FlagChecksumAfterHeaders | c.flags);
    // A spanned set first asks for disk 1: the test drive has no label, and Ignore takes
    // the disk as it is. Then the main dialog, then the exit: no box between them.
    const bool spanned = (c.flags & FlagSpanned) != 0;
    const std::string steps = std::string(spanned ? "window\npress 5\n" : "") + "window\npress 113\nexit\n";
    ScenarioResult result = RunScenario(StartLine(exe) + steps);
    EXPECT_EQ(result.exitStatus, 0) << c.name << "\n" << result.transcript << result.errors;
    EXPECT_EQ(result.transcript.rfind("window ", 0), 0u) << result.transcript;
    size_t dialog = 0;
    if (spanned) {
      EXPECT_NE(result.transcript.find("Insert disk number 1."), std::string::npos) << result.transcript;
      dialog = result.transcript.find("\nwindow ") + 1;
    }
    EXPECT_EQ(result.transcript.find("\nwindow ", dialog), std::string::npos) << result.transcript;
    EXPECT_NE(result.transcript.find("\nexit 0\n"), std::string::npos) << result.transcript;
    std::string exePath = ConvertToWinePath(exe);
    EXPECT_EQ(RecordedCommandLine(recorder, ScaleMs(kRecordWaitMs)),
              program + " \"" + exePath.substr(0, exePath.size() - c.name.size()) + c.openedName + "\"")
        << c.name;
  }
}

TEST_F(ArchiverLaunch, WithoutAUsableCommandSaysNotFoundAndTheDialogStays) {
  std::string exe = WriteSelfExtractor("notfound.exe", kOneFile);
  // A program beside the self-extractor, as in a download folder: a command naming it
  // without a path must not start it.
  std::string planted = FreshRunPath("record_args.exe");
  std::filesystem::copy_file(TARVEX_RECORD_ARGS, planted);
  std::string longProgram = "Z:\\" + std::string(240, 'x') + ".exe";
  struct Case {
    const char* what;
    std::string registered;  // "" for no key
  } cases[] = {
      {"no key", ""},
      {"a program without a path", "record_args.exe \"%1\""},
      {"a path relative to the drive", "\\record_args.exe \"%1\""},
      {"a program and this file's path too long together", longProgram + " \"%1\""},
      {"a value of more than 260 characters", "Z:\\" + std::string(260, 'y') + ".exe \"%1\""},
  };
  for (const Case& c : cases) {
    DeleteTarvexKey();
    if (!c.registered.empty()) RegisterCommand(c.registered);
    std::filesystem::remove(planted + ".args");
    MainView view = IdleView("notfound.exe", ShownTempFolder());
    EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\npress 113\nwindow\npress 1\npress 2\nexit\n"),
              MainDialogReport(view) +
                  OwnedBox("Tarvex Self-Extractor - notfound.exe", "none", kOkOnly, kNotFound) + "exit 0\n")
        << c.what;
    EXPECT_EQ(RecordedCommandLine(planted, 500), "<not started>") << c.what;
  }
}

TEST_F(ArchiverLaunch, ShiftHeldSaysNotFoundWhateverIsRegistered) {
  std::string recorder = PlaceRecorder("shift-archiver");
  std::string program = ConvertToWinePath(recorder);
  RegisterCommand(program + " \"%1\"");
  std::string exe = WriteSelfExtractor("shift.exe", kOneFile);
  // Released again, the same press starts the archiver.
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\nkey-down 16\npress 113\nwindow\npress 1\nkey-up 16\n"
                                               "press 113\nexit\n"),
            MainDialogReport(IdleView("shift.exe", ShownTempFolder())) +
                OwnedBox("Tarvex Self-Extractor - shift.exe", "none", kOkOnly, kNotFound) + "exit 0\n");
  EXPECT_EQ(RecordedCommandLine(recorder, ScaleMs(kRecordWaitMs)), program + " \"" + ConvertToWinePath(exe) + "\"");
}

TEST_F(ArchiverLaunch, AProgramThatCannotStartLeavesTheDialogWithoutABox) {
  // The command is cut at the first blank, inside the folder name.
  std::string recorder = PlaceRecorder("with blank");
  RegisterCommand(ConvertToWinePath(recorder) + " \"%1\"");
  std::string exe = WriteSelfExtractor("nostart.exe", kOneFile);
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\npress 113\nno-window 1000\nreport\npress 2\nexit\n"),
            MainDialogReport(IdleView("nostart.exe", ShownTempFolder())) + "no window\n" +
                MainDialogReport(IdleView("nostart.exe", ShownTempFolder())) + "exit 0\n");
  EXPECT_EQ(RecordedCommandLine(recorder, 500), "<not started>");
}

TEST(HelpAndAbout, ShowTheirTextsOwnedByTheDialog) {
  const std::string name = "a-self-extractor-with-a-long-name.exe";  // too long for the intro line
  std::string exe = WriteSelfExtractor(name, kOneFile);
  MainView view = IdleView(name, ShownTempFolder());
  view.introName = "this self-extractor file";
  std::string owner = "Tarvex Self-Extractor - " + name;
  std::string help = "To unzip all files in " + name +
                     " press the \"Unzip\" button. Files will be unzipped to the folder specified in the "
                     "\"Unzip to folder\" field. This folder will be created if it does not exist.\n\n"
                     "You can also unzip this file with a standard zip utility like Tarvex or PKUNZIP.";
  std::string about =
      "This self-extracting Zip file was created by\nTarvex Self-Extractor.\n\n"
      "It unzips its files by itself; no other program is needed.";
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\npress 104\nwindow\npress 1\npress 112\nwindow\npress 1\n"
                                               "press 104\nwindow\npress 1\npress 2\nexit\n"),
            MainDialogReport(view) + OwnedBox(owner, "none", kOkOnly, help) +
                OwnedBox(owner, "none", kOkOnly, about) + OwnedBox(owner, "none", kOkOnly, help) + "exit 0\n");
}
