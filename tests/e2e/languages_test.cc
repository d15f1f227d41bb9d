// The dialogs and boxes in the user's language, chosen from the languages a build stores:
// under a German, a Japanese and a Russian locale the question, the main dialog and the
// Help box come in that language, the builder's Japanese caption and Russian question show
// as written under all three, and /language names another language whatever the locale;
// every language's labels fit their controls; the buttons a build leaves out leave no gap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialog_runs.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
const char kJapaneseCaption[] = "デモ スイート";
const char kRussianQuestion[] = "Установить «Демо»?";

// What a locale's dialog and Help box say, in the transcript's escaping.
struct Expected {
  const char* unzip;       // the Unzip button
  const char* overwrite;   // the check box
  const char* helpStart;   // how the Help text begins
};

const Expected kGerman = {"&Entpacken", "Dateien ohne Rückfrage &überschreiben",
                          "Um alle Dateien aus branded.exe zu entpacken"};
const Expected kJapanese = {"解凍(&U)", "確認せずにファイルを上書きする(&O)",
                            "branded.exe のすべてのファイルを解凍するには"};
const Expected kRussian = {"&Распаковать", "&Заменять файлы без запроса",
                           "Чтобы распаковать все файлы из branded.exe"};

std::string BrandedBuild() {
  SfxOptions options;
  options.caption = kJapaneseCaption;
  options.question = kRussianQuestion;
  options.questionButtons = QuestionYesNo;
  options.languages = {"de", "ja", "ru"};
  options.noArchiverButton = true;
  return WriteSelfExtractor("branded.exe", {MakeEntry("readme.txt", "Read me.\n")}, options);
}

// Answers the question, reads the main dialog, opens Help and closes it all.
std::string RunBranded(const std::string& exe, const std::string& tail, const std::string& locale) {
  ScenarioResult run = RunScenario(StartLine(exe, tail) + "window\npress 6\nwindow\npress 104\nwindow\npress 1\n"
                                                          "press 2\nexit\n",
                                   {"LC_ALL=" + locale, "LANG=" + locale});
  EXPECT_EQ(run.exitStatus, 0) << run.errors << run.transcript;
  return run.transcript;
}

void ExpectLanguage(const std::string& transcript, const Expected& expected) {
  const std::string caption = std::string("window \"") + kJapaneseCaption + "\"";
  // The question: the builder's caption and text, whatever the locale.
  EXPECT_NE(transcript.find(caption + " owner=none icon=none\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find(std::string("static 65535 \"") + Escaped(kRussianQuestion) + "\""), std::string::npos)
      << transcript;
  // The main dialog: titled with the caption, its labels in the language, no Run Tarvex.
  EXPECT_NE(transcript.find(std::string("button 1 \"") + expected.unzip + "\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find(std::string("check 102 \"") + expected.overwrite + "\""), std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("button 113 "), std::string::npos) << transcript;
  // Help: in the language, under the caption, without its last paragraph on zip programs.
  size_t help = transcript.find(std::string("static 65535 \"") + expected.helpStart);
  ASSERT_NE(help, std::string::npos) << transcript;
  const std::string helpLine = transcript.substr(help, transcript.find('\n', help) - help);
  EXPECT_EQ(helpLine.find("\\n\\n"), std::string::npos) << helpLine;
  EXPECT_EQ(helpLine.find("Tarvex"), std::string::npos) << helpLine;
  EXPECT_EQ(transcript.find("Tarvex Self-Extractor"), std::string::npos) << transcript;
}
}  // namespace

TEST(Languages, EachLocaleGetsItsLanguageAndTheOptionTextsShowAsWritten) {
  const std::string exe = BrandedBuild();
  const struct {
    const char* locale;
    const Expected* expected;
  } cases[] = {{"de_DE.UTF-8", &kGerman}, {"ja_JP.UTF-8", &kJapanese}, {"ru_RU.UTF-8", &kRussian}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    ExpectLanguage(RunBranded(exe, "", c.locale), *c.expected);
  }
}

TEST(Languages, TheSwitchNamesTheLanguageWhateverTheLocale) {
  const std::string exe = BrandedBuild();
  ExpectLanguage(RunBranded(exe, " /language ru", "de_DE.UTF-8"), kRussian);
  ExpectLanguage(RunBranded(exe, " /LANGUAGE ja", "ru_RU.UTF-8"), kJapanese);
}

// Every language's labels fit their controls, measured in the control's own font under
// the locale whose code page the language is written in: nothing is cut off in the main
// dialog, the password dialog or the overwrite question.
TEST(Languages, EveryLanguagesLabelsFitTheirControls) {
  const struct {
    const char* code;
    const char* locale;
  } languages[] = {{"en", "en_US.UTF-8"},      {"de", "de_DE.UTF-8"}, {"fr", "fr_FR.UTF-8"}, {"es", "es_ES.UTF-8"},
                   {"it", "it_IT.UTF-8"},      {"pt-BR", "pt_BR.UTF-8"}, {"nl", "nl_NL.UTF-8"}, {"pl", "pl_PL.UTF-8"},
                   {"ru", "ru_RU.UTF-8"},      {"uk", "uk_UA.UTF-8"}, {"tr", "tr_TR.UTF-8"}, {"ja", "ja_JP.UTF-8"},
                   {"zh-Hans", "zh_CN.UTF-8"}, {"zh-Hant", "zh_TW.UTF-8"}, {"ko", "ko_KR.UTF-8"}};
  SfxOptions options;
  for (const auto& language : languages)
    if (std::string(language.code) != "en") options.languages.push_back(language.code);
  const std::vector<TestEntry> files = {EncryptedEntry("readme.txt", "Read me.\n", "tarvex")};
  const std::string plain = WriteSelfExtractor("fit.exe", files, options);
  // The check box of the program run after unzipping shows only with one.
  options.runProgram = "readme.txt";
  const std::string runs = WriteSelfExtractor("fit-run.exe", files, options);
  auto measure = [](const std::vector<int>& ids, std::string* steps, std::string* expected) {
    for (int id : ids) {
      *steps += "fits " + std::to_string(id) + "\n";
      *expected += "fits " + std::to_string(id) + "\n";
    }
  };
  // The main and the password dialog, cancelled; then, with the file there already, the
  // overwrite question, answered No, and the result box.
  std::string dialogs = "window\n", overwrite, expected;
  measure({101, 105, 115, 102, 111, 1, 113, 2, 112, 104}, &dialogs, &expected);
  dialogs += "press 1\nwindow\n";
  measure({401, 1, 2}, &dialogs, &expected);
  dialogs += "press 2\npress 2\nexit\n";
  overwrite += "press 1\nwindow\nset-text 402 tarvex\npress 1\nwindow\n";
  measure({6, 502, 7, 503, 2}, &overwrite, &expected);
  overwrite += "press 7\nwindow\npress 1\npress 2\nexit\n";
  for (const auto& language : languages) {
    SCOPED_TRACE(language.code);
    const std::vector<std::string> locale = {std::string("LC_ALL=") + language.locale,
                                             std::string("LANG=") + language.locale};
    const std::string tail = std::string(" /language ") + language.code;
    const std::string folder = FreshRunPath("fit");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/readme.txt") << "Already here.\n";
    ScenarioResult first = RunScenario(StartLine(runs, tail) + dialogs, locale);
    ScenarioResult second =
        RunScenario(StartLine(plain, tail) + "window\nset-text 106 " + ConvertToWinePath(folder) + "\n" + overwrite,
                    locale);
    EXPECT_EQ(LinesStartingWith(first.transcript + second.transcript, {"fits ", "clipped "}), expected)
        << first.errors << second.errors;
    EXPECT_EQ(ReadFileText(folder + "/readme.txt"), "Already here.\n");
  }
}

// The buttons a build leaves out leave no gap: those left in the right-hand column close
// up, top to bottom, into the places the full column has.
TEST(WhiteLabel, TheButtonsLeftInTheColumnCloseUp) {
  const int column[] = {1, 113, 2, 112, 104};  // Unzip, Run Tarvex, Close, About, Help
  auto places = [&](const SfxOptions& options, const std::string& name) {
    std::string exe = WriteSelfExtractor(name, {MakeEntry("readme.txt", "Read me.\n")}, options);
    std::string steps = "window\n";
    for (int id : column) steps += "place " + std::to_string(id) + "\n";
    ScenarioResult run = RunScenario(StartLine(exe) + steps + "press 2\nexit\n");
    std::vector<std::string> tops;
    for (int id : column) {
      const std::string line = "place " + std::to_string(id) + " ";
      size_t at = run.transcript.find(line);
      EXPECT_NE(at, std::string::npos) << run.transcript << run.errors;
      if (at == std::string::npos) return tops;
      at += line.size();
      std::string place = run.transcript.substr(at, run.transcript.find('\n', at) - at);
      tops.push_back(place);  // "X Y"
    }
    return tops;
  };
  const std::vector<std::string> full = places(SfxOptions(), "full.exe");
  ASSERT_EQ(full.size(), 5u);
  struct Case {
    bool noArchiver, noAbout, noHelp;
    std::vector<int> shownInPlace;  // for each button left in, the place it takes
  } cases[] = {
      {true, false, false, {0, -1, 1, 2, 3}},
      {false, true, false, {0, 1, 2, -1, 3}},
      {true, true, true, {0, -1, 1, -1, -1}},
  };
  for (const Case& c : cases) {
    SfxOptions options;
    options.noArchiverButton = c.noArchiver;
    options.noAboutButton = c.noAbout;
    options.noHelpButton = c.noHelp;
    const std::vector<std::string> got = places(options, "closed-up.exe");
    ASSERT_EQ(got.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
      if (c.shownInPlace[i] >= 0) EXPECT_EQ(got[i], full[c.shownInPlace[i]]) << "button " << column[i];
  }
}
