// The password dialog under Wine, on archives encrypted with traditional ZIP encryption:
// the right password, a wrong one, Cancel, an empty OK, and a second Unzip in the same
// dialog with the password kept or asked for again.
#include <gtest/gtest.h>

#include "dialog_runs.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
std::string PasswordDialog(const std::string& owner, const std::string& typed = "") {
  return "window \"Tarvex Self-Extractor - Password\" owner=\"" + owner + "\" icon=none\n"
         "  static 401 \"This self-extracting Zip file is password protected.\\n\\nPlease type the &password:\"\n"
         "  edit 402 \"" + typed + "\"\n"
         "  button 1 \"OK\" [default]\n"
         "  button 2 \"Cancel\"\n";
}

std::string SetFolder(const std::string& path) { return "set-text 106 " + ConvertToWinePath(path) + "\n"; }

}  // namespace

// The last entry read was not encrypted, so the second Unzip asks nothing and uses the
// password confirmed before.
TEST(PasswordDialog, TheRightPasswordAndASecondUnzipWithTheSamePassword) {
  std::string exe = WriteSelfExtractor(
      "kept.exe", {EncryptedEntry("secret.txt", "The secret plans.\n", "tarvex"), MakeEntry("notes.txt", "Plain.\n")});
  std::string first = FreshRunPath("kept-1");
  std::string second = FreshRunPath("kept-2");
  const std::string owner = "Tarvex Self-Extractor - kept.exe";
  std::string transcript = RunDialogScenario(StartLine(exe) + "window\n" + SetFolder(first) +
                                             "press 1\nwindow\nset-text 402 tarvex\npress 1\nwindow\npress 1\n" +
                                             SetFolder(second) + "press 1\nwindow\npress 1\npress 2\nexit\n");
  std::string result = OwnedBox(owner, "none", kOkOnly, "2 file(s) unzipped successfully");
  EXPECT_EQ(transcript, MainDialogReport(IdleView("kept.exe", ShownTempFolder())) + PasswordDialog(owner) + result +
                            result + "exit 0\n");
  for (const std::string& folder : {first, second}) {
    EXPECT_EQ(ReadFileText(folder + "/secret.txt"), "The secret plans.\n") << folder;
    EXPECT_EQ(ReadFileText(folder + "/notes.txt"), "Plain.\n") << folder;
  }
}

// The last entry read was encrypted, so the second Unzip asks again, with an empty box.
// OK on an empty box does nothing; Cancel unzips nothing and leaves the dialog idle.
TEST(PasswordDialog, AskedAgainThenAnEmptyOkAndCancel) {
  std::string exe = WriteSelfExtractor(
      "again.exe", {MakeEntry("notes.txt", "Plain.\n"), EncryptedEntry("secret.txt", "The secret plans.\n", "tarvex")});
  std::string first = FreshRunPath("again-1");
  std::string second = FreshRunPath("again-2");
  const std::string owner = "Tarvex Self-Extractor - again.exe";
  MainView idle = IdleView("again.exe", ShownPath(second));
  idle.ranBefore = true;
  idle.status = "";
  std::string transcript = RunDialogScenario(
      StartLine(exe) + "window\n" + SetFolder(first) + "press 1\nwindow\nset-text 402 tarvex\npress 1\nwindow\n" +
      "press 1\n" + SetFolder(second) + "press 1\nwindow\npress 1\nreport\npress 2\nreport\npress 2\nexit\n");
  EXPECT_EQ(transcript, MainDialogReport(IdleView("again.exe", ShownTempFolder())) + PasswordDialog(owner) +
                            OwnedBox(owner, "none", kOkOnly, "2 file(s) unzipped successfully") +
                            PasswordDialog(owner) + PasswordDialog(owner) + MainDialogReport(idle) + "exit 1\n");
  EXPECT_EQ(ReadFileText(first + "/secret.txt"), "The secret plans.\n");
  EXPECT_EQ(ReadFileText(second + "/notes.txt"), "<missing>");
}

TEST(PasswordDialog, AWrongPasswordEndsTheRun) {
  std::string exe = WriteSelfExtractor("wrong.exe", {EncryptedEntry("secret.txt", "The secret plans.\n", "tarvex")});
  std::string out = FreshRunPath("wrong");
  const std::string owner = "Tarvex Self-Extractor - wrong.exe";
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\n" + SetFolder(out) +
                              "press 1\nwindow\nset-text 402 guess\npress 1\nwindow\npress 1\nexit\n"),
            MainDialogReport(IdleView("wrong.exe", ShownTempFolder())) + PasswordDialog(owner) +
                OwnedBox(owner, "error", kOkOnly, "Incorrect password specified") + "exit 2\n");
  EXPECT_EQ(ReadFileText(out + "/secret.txt"), "<missing>");
}
