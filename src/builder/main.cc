// tarvex-sfx: makes self-extractors for Windows from ZIP archives, and checks them.
// Exit codes: 0 success, 1 failure, 2 usage.
#include <getopt.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "builder/code_page.h"
#include "builder/describe.h"
#include "builder/disk_folders.h"
#include "builder/disk_set.h"
#include "builder/file_write.h"
#include "builder/folder_zip.h"
#include "builder/host_extraction.h"
#include "builder/sfx_builder.h"
#include "builder/span_writer.h"
#include "builder/stub_image.h"
#include "builder/verify_image.h"
#include "extract/extract_state.h"
#include "image/message_catalog.h"
#include "platform/host/host_drives.h"
#include "platform/win32.h"

namespace {
// The help texts: the overview, then one per command; `--help` shows them all, and
// `COMMAND --help` (or `help COMMAND`) shows that command's alone.
const char kOverview[] =
    "usage: tarvex-sfx build [options] -o OUT.exe INPUT.zip|FOLDER\n"
    "       tarvex-sfx build --span SIZE [--segment-names exe|zip] [options] -o DIR/OUT.exe INPUT\n"
    "       tarvex-sfx info FILE.exe\n"
    "       tarvex-sfx verify FILE.exe [--password PW]\n"
    "       tarvex-sfx extract FILE.exe -d DIR [--password PW] [--overwrite | --never-overwrite]\n"
    "       tarvex-sfx [COMMAND] --help | --version\n"
    "\n"
    "Makes self-extracting archives for Windows from ZIP archives or folders, and checks them.\n"
    "Exit codes: 0 success, 1 failure, 2 a wrong command line.\n"
    "\n"
    "commands:\n"
    "  build    make OUT.exe from the stub and INPUT.zip or FOLDER, then verify it\n"
    "  info     print the header fields, the flags and the option strings\n"
    "  verify   run the self-extractor's own start-up checks, then test-extract every entry\n"
    "  extract  unzip the self-extractor into DIR with its own extraction code\n";

const char kBuildHelp[] =
    "build [options] -o OUT.exe INPUT.zip|FOLDER\n"
    "  Writes the stub, the option strings and the archive to OUT.exe, then runs verify\n"
    "  on it (with the password of --password).\n"
    "\n"
    "  INPUT.zip  any ZIP archive; one the self-extractor cannot read as it is (streamed,\n"
    "             with sizes only after the data; data before or zero bytes after the\n"
    "             archive; UTF-8 names) is rewritten without recompressing. Refused, with\n"
    "             the entry's name: Zip64, methods other than stored and Deflate, strong\n"
    "             encryption, names longer than 200 bytes or leaving the unzip folder\n"
    "  FOLDER     its contents are zipped: sorted by path, folders (also empty ones)\n"
    "             included, Deflate at the highest level or stored when that is smaller,\n"
    "             symbolic links followed; times from the files, or from\n"
    "             SOURCE_DATE_EPOCH (seconds since 1970, UTC) for every entry when it is\n"
    "             set, so that the same folder always gives the same bytes\n"
    "\n"
    "  -o, --output FILE            the self-extractor to write\n"
    "  -p, --password PW            FOLDER only: encrypt every file with traditional ZIP\n"
    "                               encryption (weak, but every unzip program reads it);\n"
    "                               the output then differs from build to build\n"
    "      --codepage CP            the Windows code page of the machines that will run\n"
    "                               OUT.exe (default 1252, Western; also 874, 1250, 1251,\n"
    "                               1253, 1254, 1256, 1257): UTF-8 names and the password\n"
    "                               are converted to it, and a name it cannot hold is\n"
    "                               refused with its path\n"
    "  -f, --default-folder DIR     folder offered for unzipping (\".\": the program's own\n"
    "                               folder; default: the user's temporary folder)\n"
    "  -q, --question TEXT          ask TEXT before the dialog opens\n"
    "      --question-buttons B     ok (default), yes-no or ok-cancel; No and Cancel end\n"
    "                               the program\n"
    "  -c, --caption TEXT           caption of the start-up question (64 bytes at most)\n"
    "      --caption-as-title       show the caption (or \"Setup\") as the dialog's title\n"
    "  -i, --info-text TEXT         text shown when the program is started with -info\n"
    "      --overwrite              check \"Overwrite files without prompting\" by default\n"
    "      --unattended             unzip at once without waiting for the user (NOAUTO on\n"
    "                               the command line turns this off)\n"
    "      --password-protected     ask for the password before unzipping (set by itself\n"
    "                               when an entry is encrypted)\n"
    "      --no-checksum            write no image checksum\n"
    "      --checksum-from-start    checksum from offset 0 instead of after the PE headers;\n"
    "                               an Authenticode signature added later then breaks the\n"
    "                               check (the default range leaves the PE headers out, so\n"
    "                               a copy signed with osslsigncode still passes)\n"
    "\n"
    "  Spanned disk sets (for removable disks, read from the drive the program starts from):\n"
    "      --span SIZE              cut the archive into disks of SIZE bytes of files each\n"
    "                               (a number, or with k or m for KiB or MiB: 1440k for a\n"
    "                               1.44 MB floppy). Writes DIR/disk1/OUT.exe and one\n"
    "                               segment file per disk in DIR/disk1, DIR/disk2, ..., and\n"
    "                               prints the volume label each disk must carry\n"
    "                               (\"PKBACK# 001\", ...); then verifies the set disk by disk\n"
    "      --segment-names exe|zip  name the segments like OUT.exe with .exe (disk 1's is the\n"
    "                               program itself) or with .zip (default; disk 1 then holds\n"
    "                               OUT.exe and OUT.zip)\n";

const char kInfoHelp[] =
    "info FILE.exe\n"
    "  Prints the header fields, the flags and the option strings of a self-extractor.\n";

const char kVerifyHelp[] =
    "verify FILE.exe [--password PW]\n"
    "  Runs the self-extractor's own start-up checks on the file (image checksum, end\n"
    "  record, entry point, completeness), then test-extracts every entry: decodes it and\n"
    "  checks its CRC-32, writing nothing. Without a password encrypted entries are\n"
    "  checked only up to their encryption. For a spanned set give DIR/disk1/OUT.exe: the\n"
    "  folders disk2, disk3, ... beside disk1 are read as the set's further disks.\n"
    "  -p, --password PW            the password of encrypted entries\n";

const char kExtractHelp[] =
    "extract FILE.exe -d DIR [--password PW] [--overwrite | --never-overwrite]\n"
    "  Unzips the self-extractor into DIR with its own extraction code, as it would on\n"
    "  Windows; names are written byte for byte as stored (in the Windows code page the\n"
    "  self-extractor was built for). A spanned set is read from its disk folders as\n"
    "  verify reads it.\n"
    "  -d, --directory DIR          the folder to unzip to (made if missing)\n"
    "  -p, --password PW            the password of encrypted entries\n"
    "      --overwrite              replace existing files\n"
    "      --never-overwrite        keep existing files and skip those entries\n"
    "                               (neither: ask on the terminal; without a terminal an\n"
    "                               existing file ends the run)\n";

const char kGeneralHelp[] =
    "  -h, --help                   show this help\n"
    "      --version                show the version\n";

// Pairs a command's name with its help text, so that ShowHelp can print one command's help alone.
struct CommandHelp {
  const char* command;
  const char* text;
};
const CommandHelp kCommandHelp[] = {
    {"build", kBuildHelp}, {"info", kInfoHelp}, {"verify", kVerifyHelp}, {"extract", kExtractHelp}};

// For a known command, prints only that command's text after "usage: tarvex-sfx ". Any other name,
// including the empty string, prints the overview, every command's text and the general options.
// Both paths return 0.
int ShowHelp(const std::string& command) {
  for (const CommandHelp& help : kCommandHelp) {
    if (command == help.command) {
      printf("usage: tarvex-sfx %s", help.text);
      return 0;
    }
  }
  fputs(kOverview, stdout);
  for (const CommandHelp& help : kCommandHelp) printf("\n%s", help.text);
  printf("\n%s", kGeneralHelp);
  return 0;
}

// "--help" anywhere after the command; "-h" only right after it (later it may be a value).
bool AsksForHelp(int argc, char** argv) {
  // argv[1] is the command itself. For example, in "verify F.exe -p -h" the "-h" is the password,
  // not a request for help.
  if (argc > 2 && !strcmp(argv[2], "-h")) return true;
  for (int i = 2; i < argc; ++i)
    if (!strcmp(argv[i], "--help")) return true;
  return false;
}

// A problem is optional; with nullptr only the hint is printed, which getopt_long's own message
// precedes. Returns exit code 2.
int Usage(const char* problem) {
  if (problem) fprintf(stderr, "tarvex-sfx: %s\n", problem);
  fputs("Try 'tarvex-sfx --help'.\n", stderr);
  return 2;
}

int Fail(const std::string& message) {
  fprintf(stderr, "tarvex-sfx: %s\n", message.c_str());
  return 1;
}

// Reads the whole file as raw bytes; an empty file gives an empty vector and true. The result is
// false only when the file cannot be opened or the read sets badbit.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}


// --- Extraction over the host seam ------------------------------------------------
// The boxes of an `extract` run are answered here: the overwrite question by the user's
// choice, every other question by giving up, and error boxes by OK, after which the run
// ends. The disk prompts of a spanned set never get here: the set's disk folders answer
// them (disk_set.h).

enum class OverwriteChoice { Ask, Always, Never };
// Set by Extract before each run and read by AnswerForExtract when the overwrite question comes
// up.
OverwriteChoice overwriteChoice;

// Asks again until the first character of a line is y, n or c in either case, so an empty line
// repeats the question. End of input answers Cancel. A line longer than 63 characters is read in
// pieces, and each piece counts as an answer.
int AskOnTerminal(const std::string& path) {
  for (;;) {
    fprintf(stderr, "%s exists. Overwrite? [y]es, [n]o, [c]ancel: ", path.c_str());
    fflush(stderr);
    char line[64];
    if (!fgets(line, sizeof line, stdin)) return IDCANCEL;
    if (line[0] == 'y' || line[0] == 'Y') return IDYES;
    if (line[0] == 'n' || line[0] == 'N') return IDNO;
    if (line[0] == 'c' || line[0] == 'C') return IDCANCEL;
  }
}

int AnswerForExtract(const RecordedBox& box) {
  // The low four bits of a box type select its set of buttons. Only the Yes/No/Cancel box is taken
  // as the overwrite question; every other box is answered with the choice that gives up, or with
  // OK.
  switch (box.type & 0xF) {
    case MB_YESNOCANCEL: break;  // the overwrite question
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
  // The name of the file in question, as the extraction holds it in DisplayName, is turned into a
  // host path for the messages.
  std::string path = HostPath(DisplayName);
  switch (overwriteChoice) {
    case OverwriteChoice::Always: return IDYES;
    case OverwriteChoice::Never:
      printf("  skipped: %s (exists)\n", path.c_str());
      return IDNO;
    case OverwriteChoice::Ask:
      // Without a terminal nobody can answer, so the file's name is reported and Cancel ends the
      // run.
      if (isatty(STDIN_FILENO)) return AskOnTerminal(path);
      fprintf(stderr, "tarvex-sfx: %s exists; give --overwrite or --never-overwrite\n", path.c_str());
      return IDCANCEL;
  }
  // Reached only when overwriteChoice holds none of the listed values.
  return IDCANCEL;
}

void PrintCreated(LPCSTR path) { printf("  unzipping: %s\n", HostPath(path).c_str()); }

// The text the stub shows after a run: MessageText 21 with the count, or 13.
std::string ResultText(const HostExtractionResult& run) {
  if (run.code != 0) return MessageText(MsgUnzipAborted);
  char text[1025];
  // wsprintfA writes at most 1024 characters, so the buffer of 1025 bytes also holds the
  // terminating zero.
  wsprintfA(text, MessageText(MsgFilesUnzipped), run.fileCount);
  return text;
}

// The test extraction runs only after the start-up checks pass. The disk set is unmapped before
// any result is reported, so every return that follows leaves it unmapped. Returns 0 on success
// and 1 on failure.
int Verify(const std::string& path, const std::string& password) {
  std::string report, programPath;
  if (!ProgramPathForSet(path, &programPath, &report)) return Fail(report);
  bool checked = VerifySelfExtractor(programPath, &report);
  TestExtractionSummary test;
  if (checked) test = TestExtractSelfExtractor(programPath, password);
  UnmapDiskSet();
  if (!checked) return Fail(path + ": " + report);
  if (!test.passed) return Fail(path + ": the test extraction failed: " + test.problem);
  printf("%s: OK (start-up checks passed; %d entries test-extracted, CRC-32 checked)\n", path.c_str(), test.tested);
  if (test.encryptedUnchecked > 0)
    printf("%s: %d encrypted entries checked only up to their encryption (no password given; "
           "verify --password PW tests them)\n",
           path.c_str(), test.encryptedUnchecked);
  return 0;
}

int VerifyCommand(int argc, char** argv) {
  static const option kOptions[] = {
      {"password", required_argument, nullptr, 'p'},
      {nullptr, 0, nullptr, 0},
  };
  std::string password;
  // optind is reset because main passes argv shifted by one, with the command name as argv[0].
  // Exactly one operand must remain after the options.
  optind = 1;
  for (int c; (c = getopt_long(argc, argv, "p:", kOptions, nullptr)) != -1;) {
    if (c != 'p') return Usage(nullptr);
    password = optarg;
  }
  if (optind + 1 != argc) return Usage("verify takes one file");
  return Verify(argv[optind], password);
}

int Extract(int argc, char** argv) {
  // Long-only options take values from 1000 up, so they cannot clash with the characters of the
  // short options.
  enum { kOverwrite = 1000, kNeverOverwrite };
  static const option kOptions[] = {
      {"directory", required_argument, nullptr, 'd'},
      {"password", required_argument, nullptr, 'p'},
      {"overwrite", no_argument, nullptr, kOverwrite},
      {"never-overwrite", no_argument, nullptr, kNeverOverwrite},
      {nullptr, 0, nullptr, 0},
  };
  HostExtractionOptions options;
  bool haveFolder = false;
  // Both the choice and the count are reset on each call; the count lets the later check refuse
  // the case where both overwrite options are given.
  overwriteChoice = OverwriteChoice::Ask;
  int overwriteOptions = 0;
  optind = 1;
  for (int c; (c = getopt_long(argc, argv, "d:p:", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 'd':
        options.unzipFolder = optarg;
        haveFolder = true;
        break;
      case 'p': options.password = optarg; break;
      case kOverwrite:
        overwriteChoice = OverwriteChoice::Always;
        ++overwriteOptions;
        break;
      case kNeverOverwrite:
        overwriteChoice = OverwriteChoice::Never;
        ++overwriteOptions;
        break;
      default: return Usage(nullptr);
    }
  }
  if (optind + 1 != argc) return Usage("extract takes one self-extractor");
  // An empty "-d ''" is refused just like a missing -d. The limit of 260 is checked on the byte
  // length of the folder.
  if (!haveFolder || options.unzipFolder.empty()) return Usage("extract needs -d DIR");
  if (options.unzipFolder.size() > 260) return Usage("the folder may have at most 260 characters");
  if (overwriteOptions > 1) return Usage("--overwrite and --never-overwrite exclude each other");
  const std::string path = argv[optind];

  std::string report, programPath;
  if (!ProgramPathForSet(path, &programPath, &report)) return Fail(report);
  // When the session cannot be opened, the disk set that ProgramPathForSet mapped is still
  // unmapped before failing.
  if (!OpenSelfExtractorSession(programPath, &report)) {
    UnmapDiskSet();
    return Fail(path + ": " + report);
  }
  // The hooks route the stub's boxes to AnswerForExtract and report each created file with
  // PrintCreated.
  options.chooser = AnswerForExtract;
  options.onCreate = PrintCreated;
  HostExtractionResult run = RunSessionExtraction(options);
  std::string result = ResultText(run);
  CloseSession();
  UnmapDiskSet();
  // On failure, the run's own error (when there is one) and then the stub's abort text go to
  // stderr, with exit code 1.
  if (run.code == 0) {
    printf("%s\n", result.c_str());
    return 0;
  }
  if (!run.error.empty()) fprintf(stderr, "tarvex-sfx: %s\n", run.error.c_str());
  fprintf(stderr, "tarvex-sfx: %s\n", result.c_str());
  return 1;
}

// --- Zipping a folder -------------------------------------------------------------
// A progress line on the terminal for inputs of this size and more.
const uint64_t kProgressFrom = 16 << 20;

// Percent is done*100/total, for example 8 MiB of 32 MiB prints "25% (8 of 32 MiB)". The carriage
// return redraws the same line, and the final call with done equal to total ends it with a
// newline.
void ShowZipProgress(uint64_t done, uint64_t total) {
  if (total < kProgressFrom || !isatty(STDERR_FILENO)) return;
  fprintf(stderr, "\rtarvex-sfx: zipping %3d%% (%llu of %llu MiB)", static_cast<int>(done * 100 / total),
          static_cast<unsigned long long>(done >> 20), static_cast<unsigned long long>(total >> 20));
  if (done == total) fputc('\n', stderr);
  fflush(stderr);
}

bool ZipInputFolder(const std::string& folder, int codePage, const std::string& password, std::vector<uint8_t>* zip,
                    std::string* error) {
  FolderZipOptions options;
  options.codePage = codePage;
  options.password = password;
  options.progress = ShowZipProgress;
  // A SOURCE_DATE_EPOCH that is set but empty still switches to a fixed time and must then parse;
  // if it does not, zipping fails with the parser's error.
  if (const char* epoch = getenv("SOURCE_DATE_EPOCH")) {
    options.fixedTimeSet = true;
    if (!ParseSourceDateEpoch(epoch, &options.fixedTime, error)) return false;
  }
  return ZipFolder(folder, options, zip, error);
}

// --- Spanned sets -----------------------------------------------------------------
// Writes the disks' folders, prints what goes on each disk, and verifies the set by
// reading it disk by disk.
int BuildSet(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& zip, const SfxOptions& options,
             const SpanOptions& span, const std::string& input, const std::string& output,
             const std::string& password) {
  SpannedSet set;
  std::string error, listing;
  if (!BuildSpannedSet(stub, zip, options, span, &set, &error)) return Fail(input + ": " + error);
  if (!WriteDiskFolders(set, output, span.exeNames, &listing, &error)) return Fail(error);
  // Splits the output at its last slash, for example "out/setup.exe" into "out" and "setup.exe";
  // without a slash the folder is ".".
  size_t slash = output.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash);
  const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
  printf("%s: a spanned set of %zu disks of %llu bytes, segments named %s\n%s", output.c_str(), set.segments.size(),
         static_cast<unsigned long long>(span.diskSize), SegmentFileName(name, span.exeNames).c_str(),
         listing.c_str());
  struct stat leftOver;
  // A folder one past the set, such as disk4 for a set of three, would be read as a further disk,
  // so it is warned about but left in place.
  const std::string nextFolder = folder + "/disk" + std::to_string(set.segments.size() + 1);
  if (stat(nextFolder.c_str(), &leftOver) == 0)
    fprintf(stderr, "tarvex-sfx: warning: %s is left from an earlier build and is not part of this set\n",
            nextFolder.c_str());
  // The set is verified through disk 1's program, so the verify step reads the disks in the same
  // order the self-extractor does.
  return Verify(folder + "/disk1/" + name, password);
}

int Build(int argc, char** argv) {
  // Long-only options start at 1000 for the same reason as in Extract.
  enum { kButtons = 1000, kTitle, kOverwrite, kUnattended, kPassword, kNoChecksum, kFromStart, kCodePage, kSpan,
         kSegmentNames };
  static const option kOptions[] = {
      {"output", required_argument, nullptr, 'o'},
      {"default-folder", required_argument, nullptr, 'f'},
      {"question", required_argument, nullptr, 'q'},
      {"question-buttons", required_argument, nullptr, kButtons},
      {"caption", required_argument, nullptr, 'c'},
      {"caption-as-title", no_argument, nullptr, kTitle},
      {"info-text", required_argument, nullptr, 'i'},
      {"overwrite", no_argument, nullptr, kOverwrite},
      {"unattended", no_argument, nullptr, kUnattended},
      {"password-protected", no_argument, nullptr, kPassword},
      {"no-checksum", no_argument, nullptr, kNoChecksum},
      {"checksum-from-start", no_argument, nullptr, kFromStart},
      {"password", required_argument, nullptr, 'p'},
      {"codepage", required_argument, nullptr, kCodePage},
      {"span", required_argument, nullptr, kSpan},
      {"segment-names", required_argument, nullptr, kSegmentNames},
      {nullptr, 0, nullptr, 0},
  };
  SfxOptions options;
  SpanOptions span;
  bool segmentNamesGiven = false;
  std::string output, password;
  bool havePassword = false;
  optind = 1;
  for (int c; (c = getopt_long(argc, argv, "o:f:q:c:i:p:", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 'o': output = optarg; break;
      case 'p':
        password = optarg;
        havePassword = true;
        break;
      case kCodePage:
        options.codePage = atoi(optarg);
        // Comparing the printed number with the argument refuses text that atoi would still
        // accept, such as "1252x", " 1252" or "01252".
        if (!IsSupportedCodePage(options.codePage) || std::to_string(options.codePage) != optarg)
          return Usage(("--codepage takes one of " + SupportedCodePages()).c_str());
        break;
      case 'f': options.defaultFolder = optarg; break;
      case 'q': options.question = optarg; break;
      case 'c': options.caption = optarg; break;
      case 'i': options.infoText = optarg; break;
      case kTitle: options.captionAsTitle = true; break;
      case kOverwrite: options.overwriteByDefault = true; break;
      case kUnattended: options.unattendedByDefault = true; break;
      case kPassword: options.passwordProtected = true; break;
      case kNoChecksum: options.noChecksum = true; break;
      case kFromStart: options.checksumFromStart = true; break;
      case kSpan:
        span.diskSize = ParseDiskSize(optarg);
        // ParseDiskSize gives 0 for text it refuses; a size of 0 also keeps the build from taking
        // the spanned path.
        if (span.diskSize == 0) return Usage("--span takes a size in bytes, or with k or m: 1440k");
        break;
      case kSegmentNames:
        segmentNamesGiven = true;
        if (!strcmp(optarg, "exe")) span.exeNames = true;
        else if (!strcmp(optarg, "zip")) span.exeNames = false;
        else return Usage("--segment-names takes exe or zip");
        break;
      case kButtons:
        if (!strcmp(optarg, "ok")) options.questionButtons = QuestionOk;
        else if (!strcmp(optarg, "yes-no")) options.questionButtons = QuestionYesNo;
        else if (!strcmp(optarg, "ok-cancel")) options.questionButtons = QuestionOkCancel;
        else return Usage("--question-buttons takes ok, yes-no or ok-cancel");
        break;
      default: return Usage(nullptr);
    }
  }
  if (output.empty()) return Usage("build needs -o OUT.exe");
  if (segmentNamesGiven && span.diskSize == 0) return Usage("--segment-names needs --span");
  if (optind + 1 != argc) return Usage("build takes exactly one input archive or folder");
  const std::string input = argv[optind];
  struct stat inputInfo;
  // A path that stat cannot read counts as a ZIP and fails later with "cannot read".
  const bool isFolder = stat(input.c_str(), &inputInfo) == 0 && S_ISDIR(inputInfo.st_mode);
  if (havePassword && !isFolder) return Usage("--password encrypts a folder's files; a ZIP keeps its own encryption");
  if (havePassword && password.empty()) return Usage("--password needs a password that is not empty");
  // Only warns, and only when a checksum will be written at all.
  if (options.checksumFromStart && !options.noChecksum)
    fprintf(stderr,
            "tarvex-sfx: warning: --checksum-from-start covers the PE headers, which signing changes; "
            "a signed copy of %s will report itself damaged\n",
            output.c_str());

  std::vector<uint8_t> zip, result;
  std::string error, stubPassword;
  if (isFolder) {
    if (!ZipInputFolder(input, options.codePage, password, &zip, &error)) return Fail(error);
    // The verify step gets the password in the code page the names were converted to. A ZIP input
    // leaves stubPassword empty, so its encrypted entries are checked only up to their encryption.
    if (havePassword) ConvertToCodePage(password, options.codePage, &stubPassword, &error);
  } else if (!ReadFile(input, &zip)) {
    return Fail("cannot read " + input);
  }
  // The stub is copied from the image built into this program, so the build does not change it.
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  if (span.diskSize != 0) return BuildSet(stub, zip, options, span, input, output, stubPassword);
  if (!BuildSelfExtractor(stub, zip, options, &result, &error)) return Fail(input + ": " + error);
  // The written file is verified by reading it back from its path, not from the bytes still held
  // in memory.
  if (!WriteWholeFile(output, result)) return Fail("cannot write " + output);
  return Verify(output, stubPassword);
}

int Info(int argc, char** argv) {
  // After main's shift, argv is "info FILE", so exactly two arguments are allowed.
  if (argc != 2) return Usage("info takes one file");
  std::vector<uint8_t> file;
  if (!ReadFile(argv[1], &file)) return Fail(std::string("cannot read ") + argv[1]);
  std::string text, error;
  if (!DescribeSelfExtractor(file, &text, &error)) return Fail(std::string(argv[1]) + ": " + error);
  fputs(text.c_str(), stdout);
  return 0;
}
}  // namespace

// Help takes priority over every command. For example, "build --help" prints the build help even
// when other options would be wrong. Each command gets argv shifted by one, so its own name stands
// in argv[0] as getopt_long expects.
int main(int argc, char** argv) {
  if (argc < 2) return Usage("a command is needed");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") return ShowHelp("");
  if (command == "help") return ShowHelp(argc > 2 ? argv[2] : "");
  if (AsksForHelp(argc, argv)) return ShowHelp(command);
  if (command == "--version") {
    printf("tarvex-sfx %s (stub %zu bytes)\n", TARVEX_VERSION, StubImageSize);
    return 0;
  }
  if (command == "build") return Build(argc - 1, argv + 1);
  if (command == "info") return Info(argc - 1, argv + 1);
  if (command == "verify") return VerifyCommand(argc - 1, argv + 1);
  if (command == "extract") return Extract(argc - 1, argv + 1);
  return Usage(("unknown command " + command).c_str());
}
