// The password dialog under Wine, on archives encrypted with traditional ZIP encryption
// and with AES: the right password, a wrong one asked for again, Cancel, an empty OK, a
// second Unzip in the same dialog with the password kept or asked for again, and damage
// that the authentication code finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// A wrong password is said so and asked for again; Cancel then ends the unzip as
// cancelled (as Cancel at the overwrite question does), with nothing written.
TEST(PasswordDialog, AWrongPasswordIsAskedForAgainUntilCancel) {
  std::string exe = WriteSelfExtractor("wrong.exe", {EncryptedEntry("secret.txt", "The secret plans.\n", "tarvex")});
  std::string out = FreshRunPath("wrong");
  const std::string owner = "Tarvex Self-Extractor - wrong.exe";
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\n" + SetFolder(out) +
                              "press 1\nwindow\nset-text 402 guess\npress 1\nwindow\npress 1\nwindow\npress 2\nexit\n"),
            MainDialogReport(IdleView("wrong.exe", ShownTempFolder())) + PasswordDialog(owner) +
                OwnedBox(owner, "warning", kOkOnly, "Incorrect password specified") + PasswordDialog(owner) +
                "exit 1\n");
  EXPECT_EQ(ReadFileText(out + "/secret.txt"), "<missing>");
}

// AES entries: a wrong password, then the right one, unzips; the first password's
// failure leaves nothing behind.
TEST(PasswordDialog, AesEntriesAWrongPasswordThenTheRightOne) {
  std::string big(300000, 'x');
  std::string exe = WriteSelfExtractor(
      "aes.exe", {AesEncryptedEntry("secret.txt", "The secret plans.\n", "tarvex"),
                  AesEncryptedEntry("big.txt", big, "tarvex", {1, 1, 8}), MakeEntry("notes.txt", "Plain.\n")});
  std::string out = FreshRunPath("aes");
  const std::string owner = "Tarvex Self-Extractor - aes.exe";
  EXPECT_EQ(RunDialogScenario(StartLine(exe) + "window\n" + SetFolder(out) +
                              "press 1\nwindow\nset-text 402 guess\npress 1\nwindow\npress 1\nwindow\n"
                              "set-text 402 tarvex\npress 1\nwindow\npress 1\npress 2\nexit\n"),
            MainDialogReport(IdleView("aes.exe", ShownTempFolder())) + PasswordDialog(owner) +
                OwnedBox(owner, "warning", kOkOnly, "Incorrect password specified") + PasswordDialog(owner) +
                OwnedBox(owner, "none", kOkOnly, "3 file(s) unzipped successfully") + "exit 0\n");
  EXPECT_EQ(ReadFileText(out + "/secret.txt"), "The secret plans.\n");
  EXPECT_EQ(ReadFileText(out + "/big.txt"), big);
  EXPECT_EQ(ReadFileText(out + "/notes.txt"), "Plain.\n");
}

// A changed authentication code is damage, told as such; the file it would have
// replaced stays as it was.
TEST(PasswordDialog, AesEntryWithADamagedAuthenticationCodeKeepsTheOldFile) {
  TestEntry damaged = AesEncryptedEntry("old.txt", "New text.\n", "tarvex");
  damaged.rawData->back() ^= 0x01;
  SfxOptions options;
  options.overwriteByDefault = true;
  std::string exe = WriteSelfExtractor("damaged.exe", {damaged}, options);
  std::string out = FreshRunPath("damaged");
  std::filesystem::create_directories(out);
  std::ofstream(out + "/old.txt") << "Old text.\n";
  const std::string owner = "Tarvex Self-Extractor - damaged.exe";
  std::string transcript = RunDialogScenario(StartLine(exe) + "window\n" + SetFolder(out) +
                                             "press 1\nwindow\nset-text 402 tarvex\npress 1\nwindow\npress 1\nexit\n");
  EXPECT_NE(transcript.find(OwnedBox(owner, "error", kOkOnly,
                                     "File " + ConvertToWinePath(out) + "\\old.txt was changed after it was "
                                     "encrypted: its authentication code does not match.  It was not unzipped.")),
            std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.substr(transcript.size() - 7), "exit 2\n");
  EXPECT_EQ(ReadFileText(out + "/old.txt"), "Old text.\n");
}
