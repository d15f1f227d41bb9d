// The command lines of tarvex-sfx's commands, read into one record per command. A line
// the command cannot take gives the problem as the text of a usage error; the commands
// themselves do the work (build_command.h, check_commands.h, extract_command.h).
#pragma once

#include <string>
#include <vector>

#include "builder/pe/branding.h"
#include "builder/base/code_page.h"
#include "builder/sfx/sfx_options.h"
#include "builder/sfx/span_writer.h"
#include "builder/zip/aes_encrypt.h"
#include "builder/zip/folder_zip.h"
#include "builder/cli/verbosity.h"

struct BuildOptions {
  std::string input;           // a ZIP archive or a folder
  bool inputIsFolder = false;  // the input names a folder (else it is read as a ZIP archive)
  std::string output;
  SfxOptions sfx;              // its texts as the self-extractor stores them: in sfx.codePage
  SpanOptions span;            // a disk size of 0: one self-extractor, no spanned set
  // A folder's files are encrypted under it when not empty; a ZIP's entries that are
  // recompressed are opened and encrypted again with it.
  std::string password;
  uint8_t encryption = kAes256;  // how: kZipCrypto or an AES strength (aes_encrypt.h)
  std::vector<std::string> exclude;  // globs of paths a folder's zip leaves out
  bool followOutsideLinks = false;   // a folder's links may lead outside it
  Verbosity verbosity = Verbosity::Normal;
  int jobs = 0;                // -j: processes (threads for a folder's zip); 0 is one per processor
  int level = kDefaultLevel;   // --level: the Deflate level of a folder's files or a ZIP's recompressed entries
  std::string iconPath;        // --icon: read by the build into branding.icon
  BrandingOptions branding;    // the version texts in UTF-8, and the output's name
};

struct VerifyOptions {
  std::string path;
  std::string password;  // as the self-extractor stores it: in codePage
  int codePage = kDefaultCodePage;
  Verbosity verbosity = Verbosity::Normal;
  int jobs = 0;          // -j: worker processes; 0 is one per processor
};

struct InfoOptions {
  std::string path;
};

// What `extract` does with a file that exists: ask on the terminal, replace it, keep it.
enum class OverwriteChoice { Ask, Always, Never };

struct ExtractOptions {
  std::string path;
  std::string folder;
  std::string password;  // as the self-extractor stores it: in codePage
  OverwriteChoice overwrite = OverwriteChoice::Ask;
  int codePage = kDefaultCodePage;
  Verbosity verbosity = Verbosity::Normal;
  int jobs = 0;          // -j: worker processes; 0 is one per processor
};

// Each takes the command's own arguments: argv[0] is the command's name. False with the
// problem in *usage, or "" there when getopt has already printed what is wrong. The
// order of the arguments may change (getopt moves the options in front).
bool ParseBuildOptions(int argc, char** argv, BuildOptions* options, std::string* usage);
bool ParseVerifyOptions(int argc, char** argv, VerifyOptions* options, std::string* usage);
bool ParseInfoOptions(int argc, char** argv, InfoOptions* options, std::string* usage);
bool ParseExtractOptions(int argc, char** argv, ExtractOptions* options, std::string* usage);

// True when the whole command line (argv[1] the command) asks for the command's help:
// "--help" anywhere after the command, "-h" only right after it (later it may be a value).
bool AsksForHelp(int argc, char** argv);

// True when "--version" comes anywhere in the whole command line (argv[1] on).
bool AsksForVersion(int argc, char** argv);
