// Reading each command's arguments with getopt_long. Options may come in any order and
// between the files; the last of a repeated option counts. The checks of the whole line
// come after the options, in a fixed order, so that one line always gets the same error.
#include "builder/cli/command_options.h"

#include <getopt.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "builder/base/code_page.h"
#include "builder/zip/stub_texts.h"
#include "builder/base/utf8.h"
#include "builder/pe/version_info.h"
#include "builder/sfx/installer_options.h"
#include "builder/sfx/stored_languages.h"

namespace {
// The options that have no short form.
enum {
  // Starting at 1000 keeps these values apart from the short option letters, which getopt_long
  // returns as their character codes.
  kQuestionButtons = 1000,
  kCaptionAsTitle,
  kOverwrite,
  kNeverOverwrite,
  kUnattended,
  kPasswordProtected,
  kNoChecksum,
  kChecksumFromStart,
  kCodePage,
  kSpan,
  kSegmentNames,
  kQuestion,
  kExclude,
  kIcon,
  kProductName,
  kProductVersion,
  kFileVersion,
  kCompany,
  kDescription,
  kCopyright,
  kFollowOutsideLinks,
  kEncryption,
  kLevel,
  kNameCharset,
  // The installer mode.
  kRun,
  kTemp,
  kAdmin,
  // Languages and the white label.
  kLanguage,
  kHelpText,
  kNoArchiverButton,
  kNoHelpButton,
  kNoAboutButton,
};

// The same table serves getopt_long and the unknown-option check, which stops at its all-null last
// row.
const option kBuildOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"default-folder", required_argument, nullptr, 'f'},
    {"question", required_argument, nullptr, kQuestion},
    {"question-buttons", required_argument, nullptr, kQuestionButtons},
    {"caption", required_argument, nullptr, 'c'},
    {"caption-as-title", no_argument, nullptr, kCaptionAsTitle},
    {"info-text", required_argument, nullptr, 'i'},
    {"overwrite", no_argument, nullptr, kOverwrite},
    {"unattended", no_argument, nullptr, kUnattended},
    {"password-protected", no_argument, nullptr, kPasswordProtected},
    {"no-checksum", no_argument, nullptr, kNoChecksum},
    {"checksum-from-start", no_argument, nullptr, kChecksumFromStart},
    {"password", required_argument, nullptr, 'p'},
    {"codepage", required_argument, nullptr, kCodePage},
    {"encryption", required_argument, nullptr, kEncryption},
    {"span", required_argument, nullptr, kSpan},
    {"segment-names", required_argument, nullptr, kSegmentNames},
    {"exclude", required_argument, nullptr, kExclude},
    {"follow-outside-links", no_argument, nullptr, kFollowOutsideLinks},
    {"icon", required_argument, nullptr, kIcon},
    {"product-name", required_argument, nullptr, kProductName},
    {"product-version", required_argument, nullptr, kProductVersion},
    {"file-version", required_argument, nullptr, kFileVersion},
    {"company", required_argument, nullptr, kCompany},
    {"description", required_argument, nullptr, kDescription},
    {"copyright", required_argument, nullptr, kCopyright},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"jobs", required_argument, nullptr, 'j'},
    {"level", required_argument, nullptr, kLevel},
    {"name-charset", required_argument, nullptr, kNameCharset},
    // The installer mode.
    {"run", required_argument, nullptr, kRun},
    {"temp", no_argument, nullptr, kTemp},
    {"admin", no_argument, nullptr, kAdmin},
    // Languages and the white label.
    {"language", required_argument, nullptr, kLanguage},
    {"help-text", required_argument, nullptr, kHelpText},
    {"no-archiver-button", no_argument, nullptr, kNoArchiverButton},
    {"no-help-button", no_argument, nullptr, kNoHelpButton},
    {"no-about-button", no_argument, nullptr, kNoAboutButton},
    {nullptr, 0, nullptr, 0},
};

const option kVerifyOptions[] = {
    {"password", required_argument, nullptr, 'p'},
    {"codepage", required_argument, nullptr, kCodePage},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"jobs", required_argument, nullptr, 'j'},
    {nullptr, 0, nullptr, 0},
};

const option kExtractOptions[] = {
    {"directory", required_argument, nullptr, 'd'},
    {"password", required_argument, nullptr, 'p'},
    {"overwrite", no_argument, nullptr, kOverwrite},
    {"never-overwrite", no_argument, nullptr, kNeverOverwrite},
    {"codepage", required_argument, nullptr, kCodePage},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"jobs", required_argument, nullptr, 'j'},
    {nullptr, 0, nullptr, 0},
};

// The longest version text, in UTF-16 units: the whole version resource must stay
// below 64 KiB.
const size_t kLongestVersionText = 1000;

// What a build line says beyond the record, for the checks of the whole line.
struct BuildLine {
  // These record that an option was given at all, which the value alone cannot tell: a password
  // may be given empty, and an encryption, level or charset given may equal the default.
  bool segmentNamesGiven = false;
  bool passwordGiven = false;
  bool encryptionGiven = false;
  bool levelGiven = false;
  bool nameCharsetGiven = false;
};


// Always returns false, so a check can end with "return Refuse(...)"; an empty problem means
// getopt has already printed its own message.
bool Refuse(const std::string& problem, std::string* usage) {
  *usage = problem;
  return false;
}

// glibc's getopt starts afresh only from optind 0: from 1 it would go on with what was
// left of an earlier line.
void RestartGetopt() { optind = 0; }

// The number of single-character edits between two words (Levenshtein).
size_t EditDistance(const std::string& a, const std::string& b) {
  // One row of the edit table is kept and overwritten in place, with the diagonal cell saved
  // before each write; "qiuet" against "quiet" gives 2, as a swap of two letters costs two edits.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A long option the command does not know (not even as the start of one, which getopt
// takes) is refused before getopt sees it, with the nearest option the command has when
// one is near. The word after an option that takes a value is that value, not an option.
bool KnowsLongOptions(int argc, char** argv, const option* table, std::string* usage) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") return true;
    // Words of two characters or fewer, such as "-j" or "--", and any word that does not start
    // with "--" are left to getopt; short options are not checked here.
    if (word.size() <= 2 || word.compare(0, 2, "--") != 0) continue;
    // With no '=' the find gives npos, and substr takes the rest of the word: "--jobs=4" and
    // "--jobs" both give "jobs".
    const std::string name = word.substr(2, word.find('=') - 2);
    const option* known = nullptr;
    const option* nearest = nullptr;
    size_t nearestDistance = 3;  // a suggestion is at most two edits away
    for (const option* o = table; o->name; ++o) {
      // An exact match, once found, is kept; otherwise the last option that starts with the word
      // is taken, and getopt later settles an ambiguous start.
      if (std::string(o->name).compare(0, name.size(), name) == 0 && !(known && known->name == name)) known = o;
      const size_t distance = EditDistance(name, o->name);
      // The nearest option needs strictly fewer edits than the best so far, so on a tie the
      // earlier option in the table is suggested, and nothing three or more edits away is.
      if (distance < nearestDistance) nearestDistance = distance, nearest = o;
    }
    if (known) {
      // "--password --foo" takes "--foo" as the password and does not check it as an option.
      if (known->has_arg == required_argument && word.find('=') == std::string::npos) ++i;
      continue;
    }
    return Refuse("unknown option --" + name + (nearest ? "; did you mean --" + std::string(nearest->name) + "?" : ""),
                  usage);
  }
  return true;
}

// stat follows symbolic links, so a link to a folder counts as a folder; a path that does not
// exist is not one.
bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// -j N: at least one, at most as many as a process table makes sense of.
const int kMostJobs = 256;

// atoi accepts "08", "4x" or "+4", so the number is written back out and must equal the text: "08"
// gives 8, whose text "8" differs, and is refused.
bool SetJobs(const char* text, int* jobs, std::string* usage) {
  *jobs = atoi(text);
  if (*jobs >= 1 && *jobs <= kMostJobs && std::to_string(*jobs) == text) return true;
  return Refuse("-j takes a number of jobs from 1 to " + std::to_string(kMostJobs), usage);
}

bool SetLevel(const char* text, int* level, std::string* usage) {
  *level = atoi(text);
  // The same round trip as for -j: only the plain decimal form of a level in range is accepted.
  if (*level >= kLowestLevel && *level <= kHighestLevel && std::to_string(*level) == text) return true;
  return Refuse("--level takes a number from " + std::to_string(kLowestLevel) + " (fastest) to " +
                    std::to_string(kHighestLevel) + " (smallest)",
                usage);
}

bool SetNameCharset(const char* text, std::string* charset, std::string* usage) {
  *charset = text;
  // Whether iconv knows the set is decided by IsKnownCharset; the text is stored before the check,
  // but a refusal ends the parse anyway.
  if (IsKnownCharset(*charset)) return true;
  return Refuse("--name-charset takes a character set iconv knows (CP866, CP1251, KOI8-R, SHIFT_JIS, ...), not \"" +
                    *charset + "\"",
                usage);
}

bool SetCodePage(const char* text, int* codePage, std::string* usage) {
  *codePage = atoi(text);
  // The round trip to text refuses forms such as "0437" even when the number itself is a supported
  // code page.
  if (IsSupportedCodePage(*codePage) && std::to_string(*codePage) == text) return true;
  return Refuse("--codepage takes one of " + SupportedCodePages(), usage);
}

// The option strings are stored as given, in UTF-8: any script, whatever the names' code
// page. The product's name is the caption when none is given.
bool StoreOptionTexts(SfxOptions* sfx, const BrandingOptions& branding, std::string* usage) {
  // The product name becomes the caption only when no caption was given, and must then fit the
  // caption's byte limit.
  if (sfx->caption.empty() && !branding.productName.empty()) {
    if (branding.productName.size() > kLongestCaption)
      return Refuse("--product-name is also the caption of the dialog and its boxes: at most " +
                        std::to_string(kLongestCaption) + " bytes, or give a shorter --caption",
                    usage);
    sfx->caption = branding.productName;
  }
  const struct {
    std::string* text;
    const char* option;
  } texts[] = {
      {&sfx->defaultFolder, "--default-folder"},
      {&sfx->question, "--question"},
      {&sfx->caption, "--caption"},
      {&sfx->infoText, "--info-text"},
      {&sfx->helpText, "--help-text"},
  };
  // Each text is checked on its own, so the first one that is not UTF-8 is the one named.
  for (const auto& t : texts)
    if (!IsUtf8(*t.text)) return Refuse(std::string(t.option) + ": it is not UTF-8", usage);
  // A text too long for its field is a wrong command line too, told before any work.
  std::vector<uint8_t> block;
  // The info block is built only for the errors its limits give and is then thrown away.
  return MakeInfoBlock(*sfx, &block, usage);
}

// The password of verify and extract, stored as build stores it.
bool StoreGivenPassword(int codePage, std::string* password, std::string* usage) {
  // An empty password stays empty; any other is converted into the code page given, in the same
  // string.
  return password->empty() || StorePassword(*password, codePage, password, usage);
}

bool AddExclusion(const char* pattern, BuildOptions* options, std::string* usage) {
  // An empty pattern and "/" alone are refused before they reach the list.
  if (!*pattern || !strcmp(pattern, "/")) return Refuse("--exclude needs a pattern: .git, *.bak, docs/drafts/", usage);
  options->exclude.push_back(pattern);
  return true;
}

bool SetQuestionButtons(const char* text, SfxOptions* options, std::string* usage) {
  // Only the three exact words are taken; anything else, with another case or spaces, is refused.
  if (!strcmp(text, "ok")) options->questionButtons = QuestionOk;
  else if (!strcmp(text, "yes-no")) options->questionButtons = QuestionYesNo;
  else if (!strcmp(text, "ok-cancel")) options->questionButtons = QuestionOkCancel;
  else return Refuse("--question-buttons takes ok, yes-no or ok-cancel", usage);
  return true;
}

bool SetDiskSize(const char* text, SpanOptions* span, std::string* usage) {
  // ParseDiskSize gives 0 for text it cannot read, and 0 also means no spanning, so a size of zero
  // is refused too.
  span->diskSize = ParseDiskSize(text);
  if (span->diskSize == 0) return Refuse("--span takes a size in bytes, or with k or m: 1440k", usage);
  return true;
}

bool SetSegmentNames(const char* text, SpanOptions* span, std::string* usage) {
  // Either word sets the flag, so a later --segment-names replaces an earlier one.
  if (!strcmp(text, "exe")) span->exeNames = true;
  else if (!strcmp(text, "zip")) span->exeNames = false;
  else return Refuse("--segment-names takes exe or zip", usage);
  return true;
}

// A version text starts with a dotted version the numeric fields can hold.
bool StartsWithVersion(const std::string& text) {
  // Only whether the text starts with a readable version matters; the numbers themselves are
  // dropped.
  uint16_t parts[4];
  return ParseDottedVersion(text, &parts);
}

// The version texts: UTF-8 on the command line, UTF-16 in the program's resources.
bool ApplyBrandingText(int option, const char* value, BrandingOptions* branding, std::string* usage) {
  const struct {
    int option;
    const char* name;
    std::string* text;
  } texts[] = {
      {kProductName, "--product-name", &branding->productName},
      {kProductVersion, "--product-version", &branding->productVersion},
      {kFileVersion, "--file-version", &branding->fileVersion},
      {kCompany, "--company", &branding->company},
      {kDescription, "--description", &branding->description},
      {kCopyright, "--copyright", &branding->copyright},
  };
  // The length limit is counted in UTF-16 units, so a character outside the Basic Multilingual
  // Plane counts as two; the UTF-8 text is what gets stored, and the conversion serves only these
  // checks.
  std::u16string converted;
  for (const auto& t : texts) {
    if (t.option != option) continue;
    if (!Utf8ToUtf16(value, &converted)) return Refuse(std::string(t.name) + ": it is not UTF-8", usage);
    if (converted.size() > kLongestVersionText)
      return Refuse(std::string(t.name) + " may have at most " + std::to_string(kLongestVersionText) + " characters",
                    usage);
    if ((option == kProductVersion || option == kFileVersion) && !StartsWithVersion(value))
      return Refuse(std::string(t.name) + " takes a version of one to four numbers up to 65535 first: 2.1, "
                    "1.0.3.7, 2.1 beta",
                    usage);
    *t.text = value;
    return true;
  }
  // An option that matches no row is getopt's error return, whose message getopt has printed
  // already.
  return Refuse("", usage);
}

bool SetEncryption(const std::string& value, uint8_t* encryption, std::string* usage) {
  const struct {
    const char* name;
    uint8_t kind;
  } kinds[] = {{"zipcrypto", kZipCrypto}, {"aes128", kAes128}, {"aes192", kAes192}, {"aes256", kAes256}};
  // The names must match exactly, in lower case.
  for (const auto& kind : kinds) {
    if (value != kind.name) continue;
    *encryption = kind.kind;
    return true;
  }
  return Refuse("--encryption takes zipcrypto, aes128, aes192 or aes256, not \"" + value + "\"", usage);
}

// Every option simply overwrites its field, so the last of a repeated option is the one that
// counts; --exclude and --language are handled by their own functions.
bool ApplyBuildOption(int option, const char* value, BuildOptions* options, BuildLine* line, std::string* usage) {
  SfxOptions& sfx = options->sfx;
  switch (option) {
    case 'o': options->output = value; return true;
    case 'p':
      options->password = value;
      line->passwordGiven = true;
      return true;
    case kCodePage: return SetCodePage(value, &sfx.codePage, usage);
    case kEncryption:
      line->encryptionGiven = true;
      return SetEncryption(value, &options->encryption, usage);
    case 'f': sfx.defaultFolder = value; return true;
    case kQuestion: sfx.question = value; return true;
    case 'q': options->verbosity = Verbosity::Quiet; return true;
    case 'v': options->verbosity = Verbosity::Verbose; return true;
    case 'j': return SetJobs(value, &options->jobs, usage);
    case kLevel:
      line->levelGiven = true;
      return SetLevel(value, &options->level, usage);
    case kExclude: return AddExclusion(value, options, usage);
    case kNameCharset:
      line->nameCharsetGiven = true;
      return SetNameCharset(value, &options->sfx.zipInput.nameCharset, usage);
    case 'c': sfx.caption = value; return true;
    case 'i': sfx.infoText = value; return true;
    case kCaptionAsTitle: sfx.captionAsTitle = true; return true;
    case kOverwrite: sfx.overwriteByDefault = true; return true;
    case kUnattended: sfx.unattendedByDefault = true; return true;
    case kPasswordProtected: sfx.passwordProtected = true; return true;
    case kNoChecksum: sfx.noChecksum = true; return true;
    case kChecksumFromStart: sfx.checksumFromStart = true; return true;
    case kSpan: return SetDiskSize(value, &options->span, usage);
    case kSegmentNames:
      line->segmentNamesGiven = true;
      return SetSegmentNames(value, &options->span, usage);
    case kQuestionButtons: return SetQuestionButtons(value, &sfx, usage);
    case kIcon: options->iconPath = value; return true;
    case kFollowOutsideLinks: options->followOutsideLinks = true; return true;
    case kRun: return SplitRunCommand(value, &sfx.runProgram, &sfx.runArguments, usage);
    case kTemp: sfx.tempFolder = true; return true;
    case kAdmin: sfx.requireAdministrator = true; return true;
    case kLanguage: return ParseLanguageList(value, &sfx.languages, usage);
    case kHelpText: sfx.helpText = value; return true;
    case kNoArchiverButton: sfx.noArchiverButton = true; return true;
    case kNoHelpButton: sfx.noHelpButton = true; return true;
    case kNoAboutButton: sfx.noAboutButton = true; return true;
    // Every code not handled above, the version texts and getopt's error code alike, goes on to
    // the branding texts.
    default: return ApplyBrandingText(option, value, &options->branding, usage);
  }
}

// The output's file name, which the version resource takes as the program's own.
std::string FileNameOf(const std::string& path) {
  // Without a slash the whole path is the file name.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

bool ParseBuildOptions(int argc, char** argv, BuildOptions* options, std::string* usage) {
  *options = BuildOptions();
  // The default languages are filled in before the options are read.
  ParseLanguageList(kDefaultLanguages, &options->sfx.languages, usage);
  BuildLine line;
  if (!KnowsLongOptions(argc, argv, kBuildOptions, usage)) return false;
  RestartGetopt();
  // glibc's getopt_long moves the words that are not options to the end of argv, which is why the
  // input may stand between the options and is found at optind afterwards.
  for (int c; (c = getopt_long(argc, argv, "o:f:c:i:p:qvj:", kBuildOptions, nullptr)) != -1;)
    if (!ApplyBuildOption(c, optarg, options, &line, usage)) return false;
  if (options->output.empty()) return Refuse("build needs -o OUT.exe", usage);
  if (IsFolder(options->output)) return Refuse("-o names a folder; give the file to write", usage);
  if (line.segmentNamesGiven && options->span.diskSize == 0) return Refuse("--segment-names needs --span", usage);
  // After getopt, optind is the first word that is not an option; "build in.zip extra -o out.exe"
  // leaves two such words and is refused.
  if (optind + 1 != argc) return Refuse("build takes exactly one input archive or folder", usage);
  options->input = argv[optind];
  options->inputIsFolder = IsFolder(options->input);
  if (line.encryptionGiven && !options->inputIsFolder)
    return Refuse("--encryption is for a folder's files; a ZIP's entries keep their own encryption", usage);
  if (line.nameCharsetGiven && options->inputIsFolder)
    return Refuse("--name-charset is for the names in a ZIP; a folder's names are taken as the file system has them",
                  usage);
  if (!options->exclude.empty() && !options->inputIsFolder)
    return Refuse("--exclude leaves out files of a folder; a ZIP is taken whole", usage);
  if (options->followOutsideLinks && !options->inputIsFolder)
    return Refuse("--follow-outside-links is for a folder's links; a ZIP is taken whole", usage);
  if (line.encryptionGiven && !line.passwordGiven)
    return Refuse("--encryption chooses how --password encrypts; give --password too", usage);
  if (line.passwordGiven && options->password.empty())
    return Refuse("--password needs a password that is not empty", usage);
  // The installer mode's combinations: a temporary folder is the run's own, and nothing
  // but the program would use the files there.
  if (options->sfx.tempFolder && options->sfx.runProgram.empty())
    return Refuse("--temp needs --run: nothing would use the files before they are removed", usage);
  if (options->sfx.tempFolder && !options->sfx.defaultFolder.empty())
    return Refuse("--temp unzips to a new folder of its own; leave out --default-folder", usage);
  if (options->sfx.tempFolder && options->span.diskSize != 0)
    return Refuse("--temp cannot be used with --span: a spanned set is unzipped where the user chooses", usage);
  // The password is converted here so that a password the code page cannot hold is a wrong command
  // line, told before any zipping; the result is not kept.
  std::string storedPassword;
  if (line.passwordGiven && !StorePassword(options->password, options->sfx.codePage, &storedPassword, usage))
    return false;
  // A ZIP's entries in other methods are recompressed at the level and, when encrypted,
  // opened and encrypted again with the password.
  if (!options->inputIsFolder) {
    // Only a ZIP's entries take the password and level here; a folder's files are zipped with the
    // build's own options.
    options->sfx.zipInput.password = options->password;
    options->sfx.zipInput.level = options->level;
  }
  options->branding.iconName = options->iconPath;
  // The file name is taken from the output path alone, so "dist/setup.exe" gives "setup.exe".
  options->branding.programName = FileNameOf(options->output);
  if (options->sfx.noHelpButton && !options->sfx.helpText.empty())
    return Refuse("--help-text is the Help button's text; leave out --no-help-button", usage);
  // The texts are checked last, once the caption may have been taken from the product name.
  return StoreOptionTexts(&options->sfx, options->branding, usage);
}

bool ParseVerifyOptions(int argc, char** argv, VerifyOptions* options, std::string* usage) {
  *options = VerifyOptions();
  if (!KnowsLongOptions(argc, argv, kVerifyOptions, usage)) return false;
  RestartGetopt();
  // The password is converted only after the loop, so --codepage applies to it wherever on the
  // line the two stand.
  for (int c; (c = getopt_long(argc, argv, "p:qvj:", kVerifyOptions, nullptr)) != -1;) {
    switch (c) {
      case 'p': options->password = optarg; break;
      case 'q': options->verbosity = Verbosity::Quiet; break;
      case 'v': options->verbosity = Verbosity::Verbose; break;
      case 'j':
        if (!SetJobs(optarg, &options->jobs, usage)) return false;
        break;
      case kCodePage:
        if (!SetCodePage(optarg, &options->codePage, usage)) return false;
        break;
      // getopt's error return; it has printed its message already.
      default: return Refuse("", usage);
    }
  }
  if (optind + 1 != argc) return Refuse("verify takes one file", usage);
  options->path = argv[optind];
  // On success the password is left in the chosen code page, as build stores it.
  return StoreGivenPassword(options->codePage, &options->password, usage);
}

bool ParseInfoOptions(int argc, char** argv, InfoOptions* options, std::string* usage) {
  // info takes no options; argv[1] is the file, whatever it looks like.
  if (argc != 2) return Refuse("info takes one file", usage);
  options->path = argv[1];
  return true;
}

bool ParseExtractOptions(int argc, char** argv, ExtractOptions* options, std::string* usage) {
  *options = ExtractOptions();
  // Each --overwrite or --never-overwrite adds one, so the line is refused as soon as two of them
  // appear.
  int overwriteOptions = 0;
  if (!KnowsLongOptions(argc, argv, kExtractOptions, usage)) return false;
  RestartGetopt();
  for (int c; (c = getopt_long(argc, argv, "d:p:qvj:", kExtractOptions, nullptr)) != -1;) {
    switch (c) {
      case 'd': options->folder = optarg; break;
      case 'p': options->password = optarg; break;
      case 'q': options->verbosity = Verbosity::Quiet; break;
      case 'v': options->verbosity = Verbosity::Verbose; break;
      case 'j':
        if (!SetJobs(optarg, &options->jobs, usage)) return false;
        break;
      case kOverwrite:
        options->overwrite = OverwriteChoice::Always;
        ++overwriteOptions;
        break;
      case kNeverOverwrite:
        options->overwrite = OverwriteChoice::Never;
        ++overwriteOptions;
        break;
      case kCodePage:
        if (!SetCodePage(optarg, &options->codePage, usage)) return false;
        break;
      default: return Refuse("", usage);
    }
  }
  if (optind + 1 != argc) return Refuse("extract takes one self-extractor", usage);
  if (options->folder.empty()) return Refuse("extract needs -d DIR", usage);
  // The limit is counted in bytes of the given text.
  if (options->folder.size() > 260) return Refuse("the folder may have at most 260 characters", usage);
  if (overwriteOptions > 1) return Refuse("--overwrite and --never-overwrite exclude each other", usage);
  options->path = argv[optind];
  return StoreGivenPassword(options->codePage, &options->password, usage);
}

bool AsksForHelp(int argc, char** argv) {
  // argv[1] is the command; -h counts only as the word right after it, while --help counts
  // anywhere after it: "build -h" asks for help, "build x.zip -h" does not.
  if (argc > 2 && !strcmp(argv[2], "-h")) return true;
  for (int i = 2; i < argc; ++i)
    if (!strcmp(argv[i], "--help")) return true;
  return false;
}

bool AsksForVersion(int argc, char** argv) {
  // --version counts in any position from the command onwards.
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "--version")) return true;
  return false;
}
