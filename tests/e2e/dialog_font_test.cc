// The dialogs under the ANSI code pages of East Asia and Thailand, which Wine takes from
// the locale it runs in: the font the intro, status and password lines get there, and
// folders refused for a double-byte character whose second byte is a backslash.
#include <gtest/gtest.h>

#include "dialog_runs.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
const std::string kTemplateFont = "\"MS Sans Serif\" height -11 charset 1";
const std::string kDialogFont = "\"Helv\" height 14 charset 128";

// 表 (U+8868) is 0x95 0x5C in code page 932: its second byte is a backslash.
const std::string kBackslashTrail = "C:\\\xE8\xA1\xA8";
}  // namespace

TEST(DialogFont, EastAsianAndThaiCodePagesGetTheirFontOnTheIntroStatusAndPasswordLines) {
  std::string exe =
      WriteSelfExtractor("font.exe", {EncryptedEntry("secret.txt", "The secret plans.\n", "tarvex")});
  struct Case {
    const char* locale;  // "" for the bed's own, code page 1252
    bool ownFont;
  } cases[] = {{"", false},           {"ja_JP.UTF-8", true}, {"th_TH.UTF-8", true}, {"zh_CN.UTF-8", true},
               {"ko_KR.UTF-8", true}, {"zh_TW.UTF-8", true}, {"de_DE.UTF-8", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    std::vector<std::string> environment;
    if (*c.locale) environment.push_back(std::string("LC_ALL=") + c.locale);
    // The main dialog's lines, then Unzip opens the password dialog, whose box is read too.
    ScenarioResult run = RunScenario(StartLine(exe) +
                                         "window\nfont 101\nfont 109\nfont 105\nfont 106\nfont 1\nfont 102\n"
                                         "press 1\nwindow\nfont 402\nfont 401\nfont 1\npress 2\npress 2\nexit\n",
                                     environment);
    const std::string changed = c.ownFont ? kDialogFont : kTemplateFont;
    std::string fonts;
    for (const char* line : {"101 C", "109 C", "105 T", "106 T", "1 T", "102 T", "402 C", "401 T", "1 T"}) {
      std::string id(line, strchr(line, ' '));
      fonts += "font " + id + " " + (strchr(line, 'C') ? changed : kTemplateFont) + "\n";
    }
    // Only the font lines are compared; the dialogs' reports are other tests' business.
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(LinesStartingWith(run.transcript, {"font "}), fonts);
  }
}

// Typed into the folder box: the backslash inside 表 would split the name, so the folder
// is refused; 日 (0x93 0xFA) has no such byte and is unzipped to. The same rule applies to
// TMP and TEMP, but Wine 8's GetEnvironmentVariableA drops the second byte of a value's
// last double-byte character, so that path cannot be shown here.
TEST(DialogFont, AFolderWithABackslashAsASecondByteIsRefusedUnderCodePage932) {
  std::string exe = WriteSelfExtractor("dbcs.exe", {MakeEntry("readme.txt", "Read me.\n")});
  std::string folder = FreshRunPath("dbcs") + "/\xE6\x97\xA5";
  const std::string owner = "Tarvex Self-Extractor - dbcs.exe";
  ScenarioResult run = RunScenario(StartLine(exe) + "window\nset-text 106 " + kBackslashTrail +
                                       "\npress 1\nwindow\npress 1\nset-text 106 " + ConvertToWinePath(folder) +
                                       "\npress 1\nwindow\npress 1\npress 2\nexit\n",
                                   {"LC_ALL=ja_JP.UTF-8"});
  const std::string& transcript = run.transcript;
  size_t box = transcript.find("window \"Tarvex Self-Extractor\"");
  ASSERT_NE(box, std::string::npos) << transcript << run.errors;
  EXPECT_EQ(transcript.substr(box),
            OwnedBox(owner, "error", kOkOnly,
                     "The selected folder contains unsupported\ncharacters, please choose a different folder.") +
                OwnedBox(owner, "none", kOkOnly, "1 file(s) unzipped successfully") + "exit 0\n");
  EXPECT_EQ(ReadFileText(folder + "/readme.txt"), "Read me.\n");
}
