// tarvex-sfx: makes self-extractors for Windows from ZIP archives, and checks them.
// Exit codes: 0 success, 1 failure, 2 usage.
#include <getopt.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "builder/describe.h"
#include "builder/sfx_builder.h"
#include "builder/stub_image.h"
#include "builder/verify_image.h"

namespace {
const char kUsage[] =
    "usage: tarvex-sfx build [options] -o OUT.exe INPUT.zip\n"
    "       tarvex-sfx info FILE.exe\n"
    "       tarvex-sfx verify FILE.exe\n"
    "       tarvex-sfx --help | --version\n"
    "\n"
    "Makes self-extracting archives for Windows from ZIP archives, and checks them.\n"
    "\n"
    "commands:\n"
    "  build    make OUT.exe from the stub and INPUT.zip, then verify it\n"
    "  info     print the header fields, the flags and the option strings\n"
    "  verify   run the self-extractor's own start-up checks on the file\n"
    "\n"
    "build options:\n"
    "  -o, --output FILE            the self-extractor to write\n"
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
    "      --checksum-from-start    checksum from offset 0 instead of after the PE headers\n"
    "                               (a later Authenticode signature then breaks the check)\n"
    "\n"
    "  -h, --help                   show this help\n"
    "      --version                show the version\n";

int Usage(const char* problem) {
  if (problem) fprintf(stderr, "tarvex-sfx: %s\n", problem);
  fputs("Try 'tarvex-sfx --help'.\n", stderr);
  return 2;
}

int Fail(const std::string& message) {
  fprintf(stderr, "tarvex-sfx: %s\n", message.c_str());
  return 1;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes through a temporary file and a rename, so that a failed build leaves no
// half-written self-extractor behind.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  chmod(temporary.c_str(), 0755);
  return rename(temporary.c_str(), path.c_str()) == 0;
}

int Verify(const std::string& path) {
  std::string report;
  if (!VerifySelfExtractor(path, &report)) return Fail(path + ": " + report);
  printf("%s: OK\n", path.c_str());
  return 0;
}

int Build(int argc, char** argv) {
  enum { kButtons = 1000, kTitle, kOverwrite, kUnattended, kPassword, kNoChecksum, kFromStart };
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
      {nullptr, 0, nullptr, 0},
  };
  SfxOptions options;
  std::string output;
  optind = 1;
  for (int c; (c = getopt_long(argc, argv, "o:f:q:c:i:", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 'o': output = optarg; break;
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
  if (optind + 1 != argc) return Usage("build takes exactly one input archive");
  const std::string input = argv[optind];

  std::vector<uint8_t> zip, result;
  if (!ReadFile(input, &zip)) return Fail("cannot read " + input);
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  std::string error;
  if (!BuildSelfExtractor(stub, zip, options, &result, &error)) return Fail(input + ": " + error);
  if (!WriteFile(output, result)) return Fail("cannot write " + output);
  return Verify(output);
}

int Info(int argc, char** argv) {
  if (argc != 2) return Usage("info takes one file");
  std::vector<uint8_t> file;
  if (!ReadFile(argv[1], &file)) return Fail(std::string("cannot read ") + argv[1]);
  std::string text, error;
  if (!DescribeSelfExtractor(file, &text, &error)) return Fail(std::string(argv[1]) + ": " + error);
  fputs(text.c_str(), stdout);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("a command is needed");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version") {
    printf("tarvex-sfx %s (stub %zu bytes)\n", TARVEX_VERSION, StubImageSize);
    return 0;
  }
  if (command == "build") return Build(argc - 1, argv + 1);
  if (command == "info") return Info(argc - 1, argv + 1);
  if (command == "verify") return argc == 3 ? Verify(argv[2]) : Usage("verify takes one file");
  return Usage(("unknown command " + command).c_str());
}
