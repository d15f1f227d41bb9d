// The command lines of tarvex-sfx's commands: what each option sets, the usage errors and
// the order they are checked in, the lines that ask for help, and the table's rows.
#include "builder/cli/command_options.h"

#include <getopt.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/cli/commands.h"
#include "builder/sfx/stored_languages.h"
#include "unit/test_files.h"

namespace {
// getopt moves the words of a line about, so each parse gets its own copy.
class Line {
 public:
  // Copies the words, putting the folder in place of each FOLDER, and only then takes pointers, so
  // no later push_back can move the strings. The trailing null matches argv[argc]. A copied Line
  // would still point into the original's strings.
  Line(const std::vector<std::string>& words, const std::string& folder) {
    for (const std::string& word : words) words_.push_back(word == "FOLDER" ? folder : word);
    for (std::string& word : words_) pointers_.push_back(&word[0]);
    pointers_.push_back(nullptr);
  }
  // The count leaves out the trailing null pointer.
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

// The record of a build line in words: the files, then each field that is not the default.
std::string Described(const BuildOptions& o, const std::string& folder) {
  // A default BuildOptions is the baseline. A note is added only where the parsed field differs
  // from it, so an expected text lists just what the line changed, in this fixed order rather than
  // the line's order.
  const BuildOptions none;
  // A folder input equal to the temporary folder prints as FOLDER, which keeps the temporary path
  // out of the expected texts.
  std::string text = o.output + " <- " + (o.inputIsFolder && o.input == folder ? "FOLDER" : o.input);
  auto note = [&](bool set, const std::string& what) { text += set ? ", " + what : ""; };
  note(o.password != none.password, "password " + o.password);
  note(o.encryption != none.encryption, "encryption " + std::to_string(o.encryption));
  note(o.sfx.codePage != none.sfx.codePage, "code page " + std::to_string(o.sfx.codePage));
  note(o.sfx.defaultFolder != none.sfx.defaultFolder, "folder " + o.sfx.defaultFolder);
  note(o.sfx.question != none.sfx.question, "question " + o.sfx.question);
  // Only yes-no and ok-cancel are named. Any other value adds nothing, so a line whose last
  // --question-buttons is ok shows no buttons.
  note(o.sfx.questionButtons == QuestionYesNo, "yes-no");
  note(o.sfx.questionButtons == QuestionOkCancel, "ok-cancel");
  note(o.sfx.caption != none.sfx.caption, "caption " + o.sfx.caption);
  note(o.sfx.captionAsTitle, "caption as title");
  note(o.sfx.infoText != none.sfx.infoText, "info " + o.sfx.infoText);
  note(o.sfx.overwriteByDefault, "overwrite");
  note(o.sfx.unattendedByDefault, "unattended");
  note(o.sfx.passwordProtected, "password-protected");
  note(o.sfx.noChecksum, "no checksum");
  note(o.sfx.checksumFromStart, "checksum from start");
  // The brackets show an empty argument list as [].
  note(!o.sfx.runProgram.empty(), "run [" + o.sfx.runProgram + "] with [" + o.sfx.runArguments + "]");
  note(o.sfx.tempFolder, "temp folder");
  note(o.sfx.requireAdministrator, "admin");
  // Sizes print in bytes after the suffix is applied: 1440k is 1440 × 1024 = 1474560, and 2m is 2
  // × 1048576 = 2097152.
  note(o.span.diskSize != 0, "disks of " + std::to_string(o.span.diskSize));
  note(o.span.exeNames, ".EXE segments");
  for (const std::string& pattern : o.exclude) text += ", exclude " + pattern;
  note(o.verbosity == Verbosity::Quiet, "quiet");
  note(o.verbosity == Verbosity::Verbose, "verbose");
  // Zero stands for no -j given; the parser refuses 0 on the line itself.
  note(o.jobs != 0, std::to_string(o.jobs) + " jobs");
  note(o.level != kDefaultLevel, "level " + std::to_string(o.level));
  const ZipInputOptions& zip = o.sfx.zipInput;
  // A ZIP input's recompression settings. The cases show -p and --level on a ZIP setting these as
  // well, but not on a folder.
  note(zip.password != none.sfx.zipInput.password, "recompressed under " + zip.password);
  note(zip.level != none.sfx.zipInput.level, "recompressed at level " + std::to_string(zip.level));
  note(zip.nameCharset != none.sfx.zipInput.nameCharset, "names in " + zip.nameCharset);
  const BrandingOptions& b = o.branding;
  note(!o.iconPath.empty(), "icon " + o.iconPath);
  note(!b.productName.empty(), "product name " + b.productName);
  note(!b.productVersion.empty(), "product version " + b.productVersion);
  note(!b.fileVersion.empty(), "file version " + b.fileVersion);
  note(!b.company.empty(), "company " + b.company);
  note(!b.description.empty(), "description " + b.description);
  note(!b.copyright.empty(), "copyright " + b.copyright);
  // The program name is noted only when there is branding or an icon. In the branding case it is
  // the output's file name: demo.exe from out/demo.exe.
  note(HasBranding(b) || !o.iconPath.empty(), "named " + b.programName);
  return text;
}

// The password prints as the parser stores it, after conversion to the code page, so UTF-8 é shows
// as the single byte 0xE9.
std::string Described(const VerifyOptions& o) {
  return o.path + (o.password.empty() ? "" : ", password " + o.password) +
         (o.codePage == kDefaultCodePage ? "" : ", code page " + std::to_string(o.codePage)) +
         (o.verbosity == Verbosity::Quiet ? ", quiet" : o.verbosity == Verbosity::Verbose ? ", verbose" : "") +
         (o.jobs ? ", " + std::to_string(o.jobs) + " jobs" : "");
}

std::string Described(const InfoOptions& o) { return o.path; }

std::string Described(const ExtractOptions& o) {
  // Indexed by the overwrite mode's integer value, so this order must follow the enum's: ask,
  // overwrite, never overwrite.
  const char* overwrite[] = {"ask", "overwrite", "never overwrite"};
  return o.path + " -> " + o.folder + (o.password.empty() ? "" : ", password " + o.password) + ", " +
         overwrite[static_cast<int>(o.overwrite)] +
         (o.codePage == kDefaultCodePage ? "" : ", code page " + std::to_string(o.codePage)) +
         (o.verbosity == Verbosity::Quiet ? ", quiet" : o.verbosity == Verbosity::Verbose ? ", verbose" : "") +
         (o.jobs ? ", " + std::to_string(o.jobs) + " jobs" : "");
}

// The parsed line in words, or "usage: " and the problem ("usage: " alone when getopt
// names it). FOLDER in a line stands for a folder that exists.
std::string Parse(const std::vector<std::string>& words) {
  // A fresh, existing folder for each parse, put in place of FOLDER in the words.
  TempDir folder;
  Line line(words, folder.path());
  std::string usage;
  bool parsed = false;
  std::string text;
  opterr = 0;  // getopt's own messages are not part of what is tested
  // Any first word other than build, verify or info goes to the extract parser.
  if (words[0] == "build") {
    BuildOptions options;
    parsed = ParseBuildOptions(line.argc(), line.argv(), &options, &usage);
    // The options are described even when parsing fails; the text is used only on success.
    text = Described(options, folder.path());
  } else if (words[0] == "verify") {
    VerifyOptions options;
    parsed = ParseVerifyOptions(line.argc(), line.argv(), &options, &usage);
    text = Described(options);
  } else if (words[0] == "info") {
    InfoOptions options;
    parsed = ParseInfoOptions(line.argc(), line.argv(), &options, &usage);
    text = Described(options);
  } else {
    ExtractOptions options;
    parsed = ParseExtractOptions(line.argc(), line.argv(), &options, &usage);
    text = Described(options);
  }
  // Restored so that later getopt users print their messages again.
  opterr = 1;
  // On failure, the usage text comes back. It is empty where getopt itself found the problem, as
  // with -x, an -o with no argument, or an argument given to --no-checksum.
  return parsed ? text : "usage: " + usage;
}

// Brackets make empty words and words with spaces visible in failure messages.
std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += " [" + word + "]";
  return line;
}

struct Case {
  std::vector<std::string> words;
  std::string parsed;
};

// Builds multibyte passwords: 254 copies of UTF-8 é are 508 bytes of UTF-8 but 254 bytes in code
// page 1252.
std::string Repeated(const std::string& text, size_t times) {
  std::string result;
  for (size_t i = 0; i < times; ++i) result += text;
  return result;
}

// The expected refusal for version values with more than four parts, a part above 65535, or text
// before the numbers.
std::string NotAVersion(const std::string& option) {
  return "usage: " + option + " takes a version of one to four numbers up to 65535 first: 2.1, 1.0.3.7, 2.1 beta";
}

// The limit is counted after conversion to the texts' code page: 255 plain letters and 255 copies
// of é both fail, while 254 of either pass.
const std::string kPasswordTooLong =
    "usage: the password is 255 bytes in the texts' code page; the self-extractor's password box takes at most 254";

// Each case is parsed on its own, with a fresh folder and a fresh copy of the line; a failure
// names the words.
void ExpectParsed(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Parse(c.words), c.parsed) << Joined(c.words);
}
}  // namespace

// Later occurrences win: the second --question and the last --question-buttons replace earlier
// ones, and --quiet after -v leaves quiet. Short options combine, as in -qo. -q takes no argument,
// so in -q Go? the word Go? becomes a second input. Long options may be cut to a unique prefix
// such as --default-f, while --capt matches two options and getopt refuses it. A misspelt name
// gets a suggestion. An option that takes an argument takes the next word even when it starts with
// dashes.
TEST(CommandOptions, BuildLines) {
  // Refusals cover a code page not in the list, trailing characters and a leading zero, so the
  // number must be exactly one of those listed.
  const std::string codePages = "usage: --codepage takes one of 874, 1250, 1251, 1252, 1253, 1254, 1256, 1257";
  // The refusals show the order of checks: a missing -o is reported before the input count, and
  // --segment-names without --span before a missing input. On a ZIP, --exclude and --encryption
  // are refused. On a folder, aes256 is the default and prints nothing, zipcrypto prints 0 and
  // aes128 prints 1. Option texts must be UTF-8 whatever the code page. In the branding case the
  // caption comes from --product-name.
  ExpectParsed({
      {{"build", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip"},
      {{"build", "in.zip", "--output", "a.exe"}, "a.exe <- in.zip"},
      {{"build", "-o", "a.exe", "-f", ".", "--question", "Go?", "--question-buttons", "ok-cancel", "-c", "Cap",
        "--caption-as-title", "-i", "Info", "--overwrite", "--unattended", "--password-protected", "--no-checksum",
        "--checksum-from-start", "--codepage", "1250", "in.zip"},
       "a.exe <- in.zip, code page 1250, folder ., question Go?, ok-cancel, caption Cap, caption as title, info Info, "
       "overwrite, unattended, password-protected, no checksum, checksum from start"},
      {{"build", "--default-folder=C:\\x", "--question", "Go?", "--question-buttons", "yes-no", "--caption=C",
        "--info-text", "I", "-o", "a.exe", "in.zip"},
       "a.exe <- in.zip, folder C:\\x, question Go?, yes-no, caption C, info I"},
      {{"build", "--question", "one", "--question", "two", "--question-buttons", "yes-no", "--question-buttons", "ok",
        "-o", "a.exe", "in.zip"},
       "a.exe <- in.zip, question two"},
      {{"build", "-q", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, quiet"},
      {{"build", "--exclude", ".git", "--exclude=*~", "-o", "a.exe", "FOLDER"},
       "a.exe <- FOLDER, exclude .git, exclude *~"},
      {{"build", "--exclude", "*.bak", "-o", "a.exe", "in.zip"},
       "usage: --exclude leaves out files of a folder; a ZIP is taken whole"},
      {{"build", "--exclude", "", "-o", "a.exe", "FOLDER"},
       "usage: --exclude needs a pattern: .git, *.bak, docs/drafts/"},
      {{"build", "--verbose", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, verbose"},
      {{"build", "-v", "--quiet", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, quiet"},
      {{"build", "-qo", "a.exe", "in.zip"}, "a.exe <- in.zip, quiet"},
      {{"build", "-j", "3", "--level", "6", "-o", "a.exe", "FOLDER"}, "a.exe <- FOLDER, 3 jobs, level 6"},
      {{"build", "--jobs=1", "--level=1", "-o", "a.exe", "FOLDER"}, "a.exe <- FOLDER, 1 jobs, level 1"},
      {{"build", "-j", "2", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, 2 jobs"},
      {{"build", "--level", "6", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, level 6, recompressed at level 6"},
      {{"build", "--level", "13", "-o", "a.exe", "FOLDER"},
       "usage: --level takes a number from 1 (fastest) to 12 (smallest)"},
      {{"build", "--level", "0", "-o", "a.exe", "FOLDER"},
       "usage: --level takes a number from 1 (fastest) to 12 (smallest)"},
      {{"build", "-j", "0", "-o", "a.exe", "in.zip"}, "usage: -j takes a number of jobs from 1 to 256"},
      {{"build", "-j", "2x", "-o", "a.exe", "in.zip"}, "usage: -j takes a number of jobs from 1 to 256"},
      {{"build", "-q", "Go?", "-o", "a.exe", "in.zip"}, "usage: build takes exactly one input archive or folder"},
      {{"build", "--span", "1440k", "-o", "set/A.EXE", "in.zip"}, "set/A.EXE <- in.zip, disks of 1474560"},
      {{"build", "--span", "40000", "--segment-names", "exe", "-o", "set/A.EXE", "in.zip"},
       "set/A.EXE <- in.zip, disks of 40000, .EXE segments"},
      {{"build", "--segment-names", "exe", "--segment-names", "zip", "--span", "2m", "-o", "set/A.EXE", "in.zip"},
       "set/A.EXE <- in.zip, disks of 2097152"},
      {{"build", "-p", "s\xC3\xA9same", "-o", "a.exe", "FOLDER"}, "a.exe <- FOLDER, password s\xC3\xA9same"},
      {{"build", "--codepage", "1257", "-o", "a.exe", "FOLDER"}, "a.exe <- FOLDER, code page 1257"},
      {{"build", "--question", "R\xC3\xA9sum\xC3\xA9?", "--caption", "\xC3\x9C" "ber", "--default-folder",
        "C:\\Caf\xC3\xA9", "--info-text", "\xE2\x82\xAC 5", "-o", "a.exe", "in.zip"},
       "a.exe <- in.zip, folder C:\\Caf\xC3\xA9, question R\xC3\xA9sum\xC3\xA9?, caption \xC3\x9C" "ber, info \xE2\x82\xAC 5"},
      {{"build", "--codepage", "1251", "--question", "\xD0\x9C\xD0\xB8\xD1\x80?", "-o", "a.exe", "in.zip"},
       "a.exe <- in.zip, code page 1251, question \xD0\x9C\xD0\xB8\xD1\x80?"},

      {{"build", "in.zip"}, "usage: build needs -o OUT.exe"},
      {{"build", "-o", "", "in.zip"}, "usage: build needs -o OUT.exe"},
      {{"build", "-o", "FOLDER", "in.zip"}, "usage: -o names a folder; give the file to write"},
      {{"build", "-o", "a.exe"}, "usage: build takes exactly one input archive or folder"},
      {{"build", "-o", "a.exe", "x.zip", "y.zip"}, "usage: build takes exactly one input archive or folder"},
      {{"build", "x.zip", "y.zip"}, "usage: build needs -o OUT.exe"},
      {{"build", "--segment-names", "exe", "-o", "a.exe", "in.zip"}, "usage: --segment-names needs --span"},
      {{"build", "--segment-names", "exe", "-o", "a.exe"}, "usage: --segment-names needs --span"},
      {{"build", "--span", "40k", "--segment-names", "EXE", "-o", "a.exe", "in.zip"},
       "usage: --segment-names takes exe or zip"},
      {{"build", "--span", "0", "-o", "a.exe", "in.zip"}, "usage: --span takes a size in bytes, or with k or m: 1440k"},
      {{"build", "--span", "12q", "-o", "a.exe", "in.zip"}, "usage: --span takes a size in bytes, or with k or m: 1440k"},
      {{"build", "--codepage", "437", "-o", "a.exe", "in.zip"}, codePages},
      {{"build", "--codepage", "1250x", "-o", "a.exe", "in.zip"}, codePages},
      {{"build", "--codepage", "01250", "-o", "a.exe", "in.zip"}, codePages},
      {{"build", "--question-buttons", "yes", "-o", "a.exe", "in.zip"},
       "usage: --question-buttons takes ok, yes-no or ok-cancel"},
      {{"build", "-p", "pw", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, password pw, recompressed under pw"},
      {{"build", "-p", "", "-o", "a.exe", "in.zip"}, "usage: --password needs a password that is not empty"},
      {{"build", "-p", "pw", "--encryption", "aes128", "-o", "a.exe", "in.zip"},
       "usage: --encryption is for a folder's files; a ZIP's entries keep their own encryption"},
      {{"build", "--name-charset", "CP866", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, names in CP866"},
      {{"build", "--name-charset=koi8-r", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, names in koi8-r"},
      {{"build", "--name-charset", "CP866", "-o", "a.exe", "FOLDER"},
       "usage: --name-charset is for the names in a ZIP; a folder's names are taken as the file system has them"},
      {{"build", "--name-charset", "NO-SUCH-SET", "-o", "a.exe", "in.zip"},
       "usage: --name-charset takes a character set iconv knows (CP866, CP1251, KOI8-R, SHIFT_JIS, ...), not "
       "\"NO-SUCH-SET\""},
      {{"build", "--name-charset", "", "-o", "a.exe", "in.zip"},
       "usage: --name-charset takes a character set iconv knows (CP866, CP1251, KOI8-R, SHIFT_JIS, ...), not \"\""},
      {{"build", "-p", "", "-o", "a.exe", "FOLDER"}, "usage: --password needs a password that is not empty"},
      {{"build", "-p", "pw", "--encryption", "zipcrypto", "-o", "a.exe", "FOLDER"},
       "a.exe <- FOLDER, password pw, encryption 0"},
      {{"build", "-p", "pw", "--encryption", "aes128", "-o", "a.exe", "FOLDER"},
       "a.exe <- FOLDER, password pw, encryption 1"},
      {{"build", "-p", "pw", "--encryption", "aes256", "-o", "a.exe", "FOLDER"}, "a.exe <- FOLDER, password pw"},
      {{"build", "-p", "pw", "--encryption", "aes", "-o", "a.exe", "FOLDER"},
       "usage: --encryption takes zipcrypto, aes128, aes192 or aes256, not \"aes\""},
      {{"build", "--encryption", "aes128", "-o", "a.exe", "FOLDER"},
       "usage: --encryption chooses how --password encrypts; give --password too"},
      // The stub's password box takes 254 bytes in the code page: a UTF-8 "é" counts one.
      {{"build", "-p", std::string(254, 'p'), "-o", "a.exe", "FOLDER"},
       "a.exe <- FOLDER, password " + std::string(254, 'p')},
      {{"build", "-p", Repeated("\xC3\xA9", 254), "-o", "a.exe", "FOLDER"},
       "a.exe <- FOLDER, password " + Repeated("\xC3\xA9", 254)},
      {{"build", "-p", std::string(255, 'p'), "-o", "a.exe", "FOLDER"}, kPasswordTooLong},
      {{"build", "-p", Repeated("\xC3\xA9", 255), "-o", "a.exe", "FOLDER"}, kPasswordTooLong},
      // Option texts are stored in UTF-8: any script, whatever code page the names take.
      {{"build", "--caption", "\xE6\x97\xA5\xE6\x9C\xAC", "-o", "a.exe", "in.zip"},
       "a.exe <- in.zip, caption \xE6\x97\xA5\xE6\x9C\xAC"},
      {{"build", "--codepage", "1251", "--default-folder", "C:\\Caf\xC3\xA9", "-o", "a.exe", "in.zip"},
       "a.exe <- in.zip, code page 1251, folder C:\\Caf\xC3\xA9"},
      {{"build", "--language", "de,xx", "-o", "a.exe", "in.zip"},
       "usage: --language takes all, none or codes separated by commas from " + LanguageCodes() + "; not \"xx\""},
      {{"build", "--help-text", "Call us.", "--no-help-button", "-o", "a.exe", "in.zip"},
       "usage: --help-text is the Help button's text; leave out --no-help-button"},
      {{"build", "--question", "R\xE9sum\xE9", "-o", "a.exe", "in.zip"}, "usage: --question: it is not UTF-8"},
      {{"build", "--info-text", "\xC3", "-o", "a.exe", "in.zip"}, "usage: --info-text: it is not UTF-8"},
      {{"build", "--icon", "brand.ico", "--product-name", "Demo", "--product-version", "2.1 beta", "--file-version",
        "2.1.0.7", "--company", "M\xC3\xBCller", "--description", "Setup", "--copyright", "\xC2\xA9 2026", "-o",
        "out/demo.exe", "in.zip"},
       "out/demo.exe <- in.zip, caption Demo, icon brand.ico, product name Demo, product version 2.1 beta, file version 2.1.0.7, "
       "company M\xC3\xBCller, description Setup, copyright \xC2\xA9 2026, named demo.exe"},
      {{"build", "--company", "M\xFCller", "-o", "a.exe", "in.zip"}, "usage: --company: it is not UTF-8"},
      {{"build", "--caption", std::string(64, 'c'), "-o", "a.exe", "in.zip"},
       "a.exe <- in.zip, caption " + std::string(64, 'c')},
      {{"build", "--caption", std::string(65, 'c'), "-o", "a.exe", "in.zip"},
       "usage: the caption is longer than 64 bytes"},
      {{"build", "--caption", Repeated("\xC3\xA9", 65), "-o", "a.exe", "in.zip"},
       "usage: the caption is longer than 64 bytes"},
      {{"build", "--file-version", "99999.1", "-o", "a.exe", "in.zip"}, NotAVersion("--file-version")},
      {{"build", "--file-version", "1.2.3.4.5", "-o", "a.exe", "in.zip"}, NotAVersion("--file-version")},
      {{"build", "--product-version", "v2.0", "-o", "a.exe", "in.zip"}, NotAVersion("--product-version")},
      {{"build", "--description", std::string(1001, 'd'), "-o", "a.exe", "in.zip"},
       "usage: --description may have at most 1000 characters"},
      {{"build", "--bogus", "-o", "a.exe", "in.zip"}, "usage: unknown option --bogus"},
      {{"build", "--captoin", "Demo", "-o", "a.exe", "in.zip"},
       "usage: unknown option --captoin; did you mean --caption?"},
      {{"build", "--outptu=a.exe", "in.zip"}, "usage: unknown option --outptu; did you mean --output?"},
      {{"build", "--capt", "Demo", "-o", "a.exe", "in.zip"}, "usage: "},  // getopt: two options start so
      {{"build", "--default-f", "C:\\Demo", "-o", "a.exe", "in.zip"}, "a.exe <- in.zip, folder C:\\Demo"},
      {{"build", "--question", "--no-such-option", "-o", "a.exe", "in.zip"},
       "a.exe <- in.zip, question --no-such-option"},
      {{"build", "-o"}, "usage: "},
      {{"build", "--no-checksum=yes", "-o", "a.exe", "in.zip"}, "usage: "},
  });
}

// --run splits its value into program and arguments. Spaces before the program are dropped, a
// quoted program may hold spaces, its backslashes show as slashes, and the arguments keep their
// own quotes. An empty program, even as empty quotes, is refused. --temp needs --run and refuses
// --default-folder and --span, while --run alone may go with --span.
TEST(CommandOptions, InstallerLines) {
  ExpectParsed({
      {{"build", "-o", "s.exe", "--run", "setup.exe /q \"a b\"", "--temp", "--admin", "in.zip"},
       "s.exe <- in.zip, run [setup.exe] with [/q \"a b\"], temp folder, admin"},
      {{"build", "-o", "s.exe", "--run", "  \"My Setup\\go.exe\"  -x", "in.zip"},
       "s.exe <- in.zip, run [My Setup/go.exe] with [-x]"},
      {{"build", "-o", "s.exe", "--run", "", "in.zip"},
       "usage: --run needs a program: a file of the archive, as in --run 'setup.exe /quiet'"},
      {{"build", "-o", "s.exe", "--run", "\"\" /q", "in.zip"},
       "usage: --run needs a program: a file of the archive, as in --run 'setup.exe /quiet'"},
      {{"build", "-o", "s.exe", "--run", "\"a b.exe /q", "in.zip"},
       "usage: --run: the program's closing double quote is missing"},
      {{"build", "-o", "s.exe", "--temp", "in.zip"},
       "usage: --temp needs --run: nothing would use the files before they are removed"},
      {{"build", "-o", "s.exe", "--run", "a.exe", "--temp", "-f", "C:\\x", "in.zip"},
       "usage: --temp unzips to a new folder of its own; leave out --default-folder"},
      {{"build", "-o", "s.exe", "--run", "a.exe", "--temp", "--span", "1440k", "in.zip"},
       "usage: --temp cannot be used with --span: a spanned set is unzipped where the user chooses"},
      {{"build", "-o", "s.exe", "--run", "a.exe", "--span", "1440k", "in.zip"},
       "s.exe <- in.zip, run [a.exe] with [], disks of 1474560"},
  });
}

TEST(CommandOptions, InfoVerifyAndExtractLines) {
  // 260 characters is the longest folder accepted; the case with one more is refused.
  const std::string longest(260, 'f');
  const std::string codePages = "usage: --codepage takes one of 874, 1250, 1251, 1252, 1253, 1254, 1256, 1257";
  // Passwords of verify and extract are converted to the code page as they are parsed. UTF-8
  // sésame becomes s, the byte 0xE9 and same in 1252, and three Cyrillic letters become three
  // bytes in 1251. A word that is not UTF-8 is taken as it stands, and a character outside the
  // code page is refused by name. Giving --overwrite twice counts as the two modes clashing. -j
  // takes 1 to 256.
  ExpectParsed({
      {{"info", "a.exe"}, "a.exe"},
      {{"info"}, "usage: info takes one file"},
      {{"info", "a.exe", "b.exe"}, "usage: info takes one file"},

      {{"verify", "a.exe"}, "a.exe"},
      {{"verify", "-p", "pw", "a.exe"}, "a.exe, password pw"},
      {{"verify", "a.exe", "--password=pw"}, "a.exe, password pw"},
      {{"verify"}, "usage: verify takes one file"},
      {{"verify", "a.exe", "b.exe"}, "usage: verify takes one file"},
      {{"verify", "-p", "s\xC3\xA9same", "a.exe"}, "a.exe, password s\xE9same"},
      {{"verify", "-p", "\xD0\xBC\xD0\xB8\xD1\x80", "--codepage", "1251", "a.exe"},
       "a.exe, password \xEC\xE8\xF0, code page 1251"},
      {{"verify", "-p", "\xE6\x97\xA5", "a.exe"},
       "usage: the password: \"\xE6\x97\xA5\" has no character in code page 1252"},
      {{"verify", "-p", "s\xE9same", "a.exe"}, "a.exe, password s\xE9same"},  // in the code page already
      {{"verify", "-p", std::string(255, 'p'), "a.exe"}, kPasswordTooLong},
      {{"verify", "--codepage", "437", "a.exe"}, codePages},
      {{"verify", "-x", "a.exe"}, "usage: "},
      {{"verify", "-q", "a.exe"}, "a.exe, quiet"},
      {{"verify", "a.exe", "--verbose"}, "a.exe, verbose"},
      {{"verify", "-j", "4", "a.exe"}, "a.exe, 4 jobs"},
      {{"verify", "--jobs", "257", "a.exe"}, "usage: -j takes a number of jobs from 1 to 256"},

      {{"extract", "a.exe", "-d", "out"}, "a.exe -> out, ask"},
      {{"verify", "--pasword", "pw", "a.exe"}, "usage: unknown option --pasword; did you mean --password?"},
      {{"extract", "--never-overwrit", "a.exe", "-d", "out"}, "a.exe -> out, never overwrite"},
      {{"extract", "--overwrote", "a.exe", "-d", "out"},
       "usage: unknown option --overwrote; did you mean --overwrite?"},
      {{"extract", "--directory=out", "-p", "pw", "--overwrite", "a.exe"}, "a.exe -> out, password pw, overwrite"},
      {{"extract", "a.exe", "--never-overwrite", "-d", longest}, "a.exe -> " + longest + ", never overwrite"},
      {{"extract", "a.exe"}, "usage: extract needs -d DIR"},
      {{"extract", "a.exe", "-d", ""}, "usage: extract needs -d DIR"},
      {{"extract", "a.exe", "-d", longest + "f"}, "usage: the folder may have at most 260 characters"},
      {{"extract", "a.exe", "-d", "out", "--overwrite", "--never-overwrite"},
       "usage: --overwrite and --never-overwrite exclude each other"},
      {{"extract", "a.exe", "-d", "out", "--overwrite", "--overwrite"},
       "usage: --overwrite and --never-overwrite exclude each other"},
      {{"extract", "a.exe", "b.exe", "-d", "out"}, "usage: extract takes one self-extractor"},
      {{"extract", "-d", "out"}, "usage: extract takes one self-extractor"},
      {{"extract", "a.exe", "-d", "out", "-x"}, "usage: "},
      {{"extract", "a.exe", "-d", "out", "-p", "s\xC3\xA9same", "--codepage", "1250"},
       "a.exe -> out, password s\xE9same, ask, code page 1250"},
      {{"extract", "a.exe", "-d", "out", "-p", "\xD0\xBC"},
       "usage: the password: \"\xD0\xBC\" has no character in code page 1252"},
      {{"extract", "a.exe", "-d", "out", "--codepage", "65001"}, codePages},
      {{"extract", "a.exe", "-qd", "out"}, "a.exe -> out, ask, quiet"},
      {{"extract", "a.exe", "-d", "out", "-v"}, "a.exe -> out, ask, verbose"},
      {{"extract", "a.exe", "-d", "out", "-j1"}, "a.exe -> out, ask, 1 jobs"},
  });
}

// Help is judged from the whole line, with the options that take an argument known. After -o, -h
// is the output's name, not a help request. A command alone, as in verify with no file, is not a
// help request either.
TEST(CommandOptions, HelpIsAskedForByTheWholeLine) {
  const struct {
    std::vector<std::string> words;
    bool help;
  } cases[] = {
      {{"tarvex-sfx", "build", "--help"}, true},
      {{"tarvex-sfx", "build", "-o", "a.exe", "--help"}, true},
      {{"tarvex-sfx", "info", "-h"}, true},
      {{"tarvex-sfx", "build", "-o", "-h", "in.zip"}, false},  // "-h" is the output's name
      {{"tarvex-sfx", "build", "-o", "a.exe", "in.zip"}, false},
      {{"tarvex-sfx", "verify"}, false},
  };
  for (const auto& c : cases) {
    // None of these lines holds FOLDER, so an empty folder name is enough.
    Line line(c.words, "");
    EXPECT_EQ(AsksForHelp(line.argc(), line.argv()), c.help) << Joined(c.words);
  }
}

// --version counts before or after the command and its file, but only as a word of its own;
// --version=1 does not count.
TEST(CommandOptions, TheVersionIsAskedForAnywhereInTheLine) {
  const struct {
    std::vector<std::string> words;
    bool version;
  } cases[] = {
      {{"tarvex-sfx", "--version"}, true},
      {{"tarvex-sfx", "build", "--version"}, true},
      {{"tarvex-sfx", "verify", "a.exe", "--version"}, true},
      {{"tarvex-sfx", "build", "-o", "a.exe", "in.zip"}, false},
      {{"tarvex-sfx", "build", "--version=1"}, false},
  };
  for (const auto& c : cases) {
    Line line(c.words, "");
    EXPECT_EQ(AsksForVersion(line.argc(), line.argv()), c.version) << Joined(c.words);
  }
}

TEST(CommandOptions, EachCommandHasItsOwnHelp) {
  for (const char* name : {"build", "info", "verify", "extract"}) {
    const Command* command = FindCommand(name);
    ASSERT_NE(command, nullptr) << name;
    // Each command's help text must begin with its name and a space; rfind at position 0 is a
    // starts-with check.
    EXPECT_EQ(std::string(command->help).rfind(std::string(name) + " ", 0), 0u) << command->help;
  }
  // Neither help nor --version is a row of the table.
  EXPECT_EQ(FindCommand("help"), nullptr);
  EXPECT_EQ(FindCommand("--version"), nullptr);
}
