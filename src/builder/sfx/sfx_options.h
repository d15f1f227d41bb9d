// What a builder user chooses for one self-extractor, and the option strings block made
// from it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/base/code_page.h"
#include "builder/zip/zip_input_options.h"

enum QuestionButtons { QuestionOk, QuestionYesNo, QuestionOkCancel };

struct SfxOptions {
  std::string defaultFolder;  // "" for the temporary folder, "." for the program's folder
  std::string question;       // asked at start-up when not empty
  QuestionButtons questionButtons = QuestionOk;
  std::string caption;        // for the question and, with captionAsTitle, the dialog
  bool captionAsTitle = false;
  std::string infoText;       // shown by "-info"
  std::string helpText;       // the Help button's text instead of ours, when not empty
  bool overwriteByDefault = false;
  bool unattendedByDefault = false;
  bool passwordProtected = false;  // also set when any entry is encrypted
  bool noChecksum = false;
  bool checksumFromStart = false;  // else from the end of the PE headers
  int codePage = kUtf8Names;  // names in UTF-8, or the Windows code page of names (texts are UTF-8)

  // The white label: buttons the dialog leaves out. Languages stored beside English.
  bool noArchiverButton = false;
  bool noHelpButton = false;
  bool noAboutButton = false;
  std::vector<std::string> languages;

  // The installer mode (installer_options.h).
  std::string runProgram;    // the archive's file started after a successful unzip, or ""
  std::string runArguments;  // its arguments, as written
  bool tempFolder = false;   // unzip to a new folder of the run's own, removed after the program
  bool requireAdministrator = false;  // the manifest asks for administrator rights

  // How entries of a ZIP input are recompressed and their names read (zip_rewrite.h).
  ZipInputOptions zipInput;
};

// The largest strings the stub takes (characters, without the terminator), and the block.
const size_t kLongestFolder = 260;
const size_t kLongestQuestion = 513;
const size_t kLongestCaption = 64;
const size_t kLongestInfoText = 511;
const size_t kLongestInfoBlock = 1256;  // the first five strings
const size_t kLongestRunProgram = 200;
const size_t kLongestRunArguments = 511;
const size_t kLongestHelpText = 511;

// The five NUL-terminated strings; the program's two when there is one, and the Help
// text after them; then the languages' data. False with a message when one does not fit.
bool MakeInfoBlock(const SfxOptions& options, std::vector<uint8_t>* block, std::string* error);

// The SfxFlags word for these options.
uint32_t FlagsFor(const SfxOptions& options);
