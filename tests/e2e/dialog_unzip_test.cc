// The main dialog under Wine, run by hand: what it shows, the Unzip command into a new
// folder, the folder checks, "." as the folder, the overwrite question and a damaged
// entry, a failed overwrite, unsafe names. Every scenario ends with the program's exit
// and its code: 0, or 1 when the user stopped it, or 2 after an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bounded_process.h"
#include "builder/sfx/image_checksum.h"
#include "builder/pe/pe_checksum.h"
#include "dialog_runs.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
const std::vector<TestEntry> kTwoFiles = {MakeEntry("readme.txt", "Read me first.\n"),
                                          MakeEntry("docs/guide.txt", "The guide.\n", 0)};

std::string Folder(const std::string& path) { return ShownPath(path); }

// A self-extractor whose entry names are changed after the build, as a hostile archive
// would hold them (the builder refuses such names): every `from` becomes `to`, the same
// length, and both checksums are sealed again, as the builder seals them.
std::string WriteRenamedSelfExtractor(const std::string& name, const std::vector<TestEntry>& entries,
                                      const std::string& from, const std::string& to) {
  std::string path = WriteSelfExtractor(name, entries);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) bytes.replace(at, to.size(), to);
  std::vector<uint8_t> file(bytes.begin(), bytes.end());
  std::string error;
  EXPECT_TRUE(SealImageChecksum(&file, &error)) << error;
  EXPECT_TRUE(SealPeChecksum(&file, &error)) << error;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}
}  // namespace

TEST(MainDialog, UnzipsIntoANewFolderAndShowsTheResult) {
  std::string exe = WriteSelfExtractor("unzip.exe", kTwoFiles);
  std::string out = FreshRunPath("new folder") + "/deeper";
  MainView after = IdleView("unzip.exe", Folder(out));
  after.ranBefore = true;
  after.status = "2 file(s) unzipped successfully";
  std::string transcript = RunDialogScenario(StartLine(exe) + "window\nset-text 106 " + ConvertToWinePath(out) +
                                             "\npress 1\nwindow\npress 1\nreport\npress 2\nexit\n");
  EXPECT_EQ(transcript, MainDialogReport(IdleView("unzip.exe", ShownTempFolder())) +
                            OwnedBox("Tarvex Self-Extractor - unzip.exe", "none", kOkOnly,
                                     "2 file(s) unzipped successfully") +
                            MainDialogReport(after) + "exit 0\n");
  EXPECT_EQ(ReadFileText(out + "/readme.txt"), "Read me first.\n");
  EXPECT_EQ(ReadFileText(out + "/docs/guide.txt"), "The guide.\n");
}

TEST(MainDialog, CaptionAndIntroLine) {
  struct Case {
    std::string exeName;
    bool captionAsTitle;
    std::string caption;  // the builder's custom caption
    std::string shownCaption;
    std::string introName;
  } cases[] = {
      {"exactly-24-character.exe", false, "", "Tarvex Self-Extractor - exactly-24-character.exe",
       "exactly-24-character.exe"},
      {"twenty-five-character.exe", false, "", "Tarvex Self-Extractor - twenty-five-character.exe",
       "this self-extractor file"},
      {"titled.exe", true, "Demo setup", "Demo setup", "titled.exe"},
      {"untitled.exe", true, "", "Setup", "untitled.exe"},
  };
  for (const Case& c : cases) {
    SfxOptions options;
    options.captionAsTitle = c.captionAsTitle;
    options.caption = c.caption;
    options.defaultFolder = "C:\\unused";
    MainView view = IdleView(c.exeName, "C:\\\\unused");
    view.caption = c.shownCaption;
    view.introName = c.introName;
    EXPECT_EQ(RunDialogScenario(StartLine(WriteSelfExtractor(c.exeName, kTwoFiles, options)) +
                                "window\npress 2\nexit\n"),
              MainDialogReport(view) + "exit 0\n")
        << c.exeName;
  }
}

TEST(MainDialog, BeforeVersionFourThereIsNoFolderBrowser) {
  // A version for this one program name only, so the rest of the prefix is untouched.
  BoundedRun set = RunBounded({"wine", "reg", "add", "HKCU\\Software\\Wine\\AppDefaults\\nt351.exe", "/v",
                               "Version", "/d", "nt351", "/f"},
                              WineEnvironmentVariables(), GetWineCommandLimitMs());
  ASSERT_EQ(set.exitStatus, 0) << set.err;
  MainView view = IdleView("nt351.exe", ShownTempFolder());
  view.browse = false;
  EXPECT_EQ(RunDialogScenario(StartLine(WriteSelfExtractor("nt351.exe", kTwoFiles)) + "window\npress 2\nexit\n"),
            MainDialogReport(view) + "exit 0\n");
}

TEST(MainDialog, AnEmptyFolderIsRefusedAndEnterThenCloses) {
  std::string exe = WriteSelfExtractor("empty.exe", kTwoFiles);
  MainView after = IdleView("empty.exe", "");
  after.ranBefore = true;
  // After the refusal Close is the default button, so Enter ends the dialog.
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\nset-text 106 \"\"\npress 1\nwindow\npress 1\n"
                                               "report\nkey 13\nexit\n"),
            MainDialogReport(IdleView("empty.exe", ShownTempFolder())) +
                OwnedBox("Tarvex Self-Extractor - empty.exe", "error", kOkOnly, "No folder specified.") +
                MainDialogReport(after) + "exit 0\n");
}

TEST(MainDialog, ADotIsTheProgramsOwnFolder) {
  std::string home = FreshRunPath("dot");
  std::filesystem::create_directories(home);
  SfxOptions options;
  options.defaultFolder = ".";
  std::string exe = home + "/dot.exe";
  std::filesystem::copy_file(WriteSelfExtractor("dot.exe", kTwoFiles, options), exe);
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\npress 1\nwindow\npress 1\npress 2\nexit\n"),
            MainDialogReport(IdleView("dot.exe", Folder(home))) +
                OwnedBox("Tarvex Self-Extractor - dot.exe", "none", kOkOnly, "2 file(s) unzipped successfully") +
                "exit 0\n");
  EXPECT_EQ(ReadFileText(home + "/readme.txt"), "Read me first.\n");
  EXPECT_EQ(ReadFileText(home + "/docs/guide.txt"), "The guide.\n");
}

// The overwrite question: the stored dialog with its five answers, keys and letters.
// The "to all" answers hold for the rest of the run; Cancel returns to the main dialog,
// which Close then ends with code 1.
TEST(MainDialog, TheOverwriteQuestionAndItsFiveAnswers) {
  std::string exe = WriteSelfExtractor(
      "again.exe", {MakeEntry("a.txt", "new a\n"), MakeEntry("b.txt", "new b\n"), MakeEntry("c.txt", "new c\n")});
  const std::string owner = "Tarvex Self-Extractor - again.exe";
  auto question = [&owner](const std::string& out, const std::string& name) {
    return OverwriteQuestion(owner, ConvertToWinePath(out) + "\\" + name);
  };
  auto result = [&owner](int files) {
    return OwnedBox(owner, "none", kOkOnly, std::to_string(files) + " file(s) unzipped successfully");
  };
  MainView aborted = IdleView("again.exe", "");
  aborted.ranBefore = true;
  aborted.status = "Unzip Aborted";
  struct Case {
    std::string name;
    std::vector<std::string> answers;  // a step for each question, in order
    int files;                         // unzipped; -1 when the run was cancelled
    std::string contents;              // a, b and c afterwards
  } cases[] = {
      {"yes by Enter, then no", {"key 13", "press 7"}, 2, "new a\n|old b\n|new c\n"},
      {"yes to all", {"press 502"}, 3, "new a\n|new b\n|new c\n"},
      {"yes to all by its letter", {"key 0x41"}, 3, "new a\n|new b\n|new c\n"},
      {"no to all", {"press 503"}, 1, "old a\n|old b\n|new c\n"},
      {"cancel by Escape", {"key 27"}, -1, "old a\n|old b\n|<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = FreshRunPath("again");
    std::filesystem::create_directories(out);
    std::ofstream(out + "/a.txt") << "old a\n";
    std::ofstream(out + "/b.txt") << "old b\n";
    std::string steps = "window\nset-text 106 " + ConvertToWinePath(out) + "\npress 1\n";
    std::string expected = MainDialogReport(IdleView("again.exe", ShownTempFolder()));
    const char* names[] = {"a.txt", "b.txt"};
    for (size_t i = 0; i < c.answers.size(); ++i) {
      steps += "window\n" + c.answers[i] + "\n";
      expected += question(out, names[i]);
    }
    if (c.files >= 0) {
      steps += "window\npress 1\npress 2\nexit\n";
      expected += result(c.files) + "exit 0\n";
    } else {
      aborted.folder = Folder(out);
      steps += "wait-text 109 \"Unzip Aborted\" 120000\nreport\npress 2\nexit\n";
      expected += "text 109 \"Unzip Aborted\"\n" + MainDialogReport(aborted) + "exit 1\n";
    }
    EXPECT_EQ(RunDialogScenario(StartLine(exe) + steps), expected);
    EXPECT_EQ(ReadFileText(out + "/a.txt") + "|" + ReadFileText(out + "/b.txt") + "|" + ReadFileText(out + "/c.txt"),
              c.contents);
  }
}

TEST(MainDialog, ABadCrcEndsTheRunAndTheDialog) {
  TestEntry bad = MakeEntry("bad.txt", "These bytes do not match their CRC.\n");
  bad.crc = 0x12345678;
  char actual[9];
  snprintf(actual, sizeof actual, "%08x", Crc32Of(bad.data));
  std::string exe = WriteSelfExtractor("crc.exe", {bad, MakeEntry("after.txt", "never reached\n")});
  std::string out = FreshRunPath("crc");
  std::string text = "ZIP damaged: file " + ConvertToWinePath(out) + "\\bad.txt: Bad CRC " + actual +
                     " (should be 12345678).  Possible cause: file transfer error.";
  std::string transcript = RunDialogScenario(StartLine(exe) + "window\nset-text 106 " + ConvertToWinePath(out) +
                                             "\npress 1\nwindow\npress 1\nexit\n");
  EXPECT_EQ(transcript, MainDialogReport(IdleView("crc.exe", ShownTempFolder())) +
                            OwnedBox("Tarvex Self-Extractor - crc.exe", "error", kOkOnly, text) + "exit 2\n");
  // The damaged file is not left in place; the run ended before the next entry.
  EXPECT_EQ(ReadFileText(out + "/bad.txt"), "<missing>");
  EXPECT_EQ(ReadFileText(out + "/after.txt"), "<missing>");
}

// An entry that fails leaves the file it was to replace as it was, and no file of its own.
TEST(MainDialog, AFailedOverwriteKeepsTheOldFile) {
  TestEntry bad = MakeEntry("keep.txt", "New bytes that do not match their CRC.\n");
  bad.crc = 0x12345678;
  std::string exe = WriteSelfExtractor("keep.exe", {bad});
  std::string out = FreshRunPath("keep");
  std::filesystem::create_directories(out);
  std::ofstream(out + "/keep.txt") << "old\n";
  std::string transcript = RunDialogScenario(StartLine(exe) + "window\nset-text 106 " + ConvertToWinePath(out) +
                                             "\nclick 102\npress 1\nwindow\npress 1\nexit\n");
  EXPECT_NE(transcript.find("Bad CRC"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.substr(transcript.size() - 7), "exit 2\n") << transcript;
  EXPECT_EQ(ReadFileText(out + "/keep.txt"), "old\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator()), 1);
}

// Device names open a device on Windows (data to a serial port, or into NUL) and names
// with a trailing dot are changed: such entries end the run before anything is written.
TEST(MainDialog, DeviceNamesAndNamesWindowsChangesAreRefused) {
  struct Case {
    std::string stored;  // what the archive says, written over "abc.txt"
    std::string reason;
  } cases[] = {
      {"aux.txt", "a device name"},
      {"COM1.tx", "a device name"},
      {"abc.tx.", "a name ending in a dot or a blank"},
  };
  for (const Case& c : cases) {
    std::string exe = WriteRenamedSelfExtractor("devices.exe", {MakeEntry("first.txt", "1\n"),
                                                                MakeEntry("abc.txt", "to a device\n")},
                                                "abc.txt", c.stored);
    std::string out = FreshRunPath("devices");
    std::string text = "The archive holds an unsafe file name (" + c.reason + "):\n" + c.stored +
                       "\n\nUnzip operation cancelled.";
    std::string transcript = RunDialogScenario(StartLine(exe) + "window\nset-text 106 " + ConvertToWinePath(out) +
                                               "\npress 1\nwindow\npress 1\nexit\n");
    EXPECT_EQ(transcript, MainDialogReport(IdleView("devices.exe", ShownTempFolder())) +
                              OwnedBox("Tarvex Self-Extractor - devices.exe", "error", kOkOnly, text) + "exit 2\n")
        << c.stored;
    EXPECT_EQ(ReadFileText(out + "/first.txt"), "1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator()), 1)
        << c.stored;
  }
}
