// The option strings block and the flags word.
#include "builder/sfx/sfx_options.h"

#include "builder/sfx/stored_languages.h"
#include "image/sfx_header.h"

namespace {
// Adds the text and its terminating NUL; text longer than `longest` bytes (the NUL not counted) or
// holding a NUL is refused, since a NUL inside would split one string into two in this
// NUL-separated block.
bool Append(std::vector<uint8_t>* block, const std::string& text, size_t longest, const char* what,
            std::string* error) {
  if (text.size() > longest) {
    *error = std::string("the ") + what + " is longer than " + std::to_string(longest) + " bytes";
    return false;
  }
  if (text.find('\0') != std::string::npos) {
    *error = std::string("the ") + what + " holds a NUL byte";
    return false;
  }
  block->insert(block->end(), text.begin(), text.end());
  block->push_back(0);
  return true;
}
}  // namespace

bool MakeInfoBlock(const SfxOptions& options, std::vector<uint8_t>* block, std::string* error) {
  block->clear();
  // The reserved string has a limit of 0, so it always adds a single NUL. With every option empty,
  // the block is five NULs, five bytes long.
  if (!Append(block, options.defaultFolder, kLongestFolder, "default folder", error) ||
      !Append(block, "", 0, "reserved string", error) ||
      !Append(block, options.question, kLongestQuestion, "start-up question", error) ||
      !Append(block, options.caption, kLongestCaption, "caption", error) ||
      !Append(block, options.infoText, kLongestInfoText, "info text", error))
    return false;
  // This limit covers only the first five strings; the ones appended below are not counted against
  // it.
  if (block->size() > kLongestInfoBlock) {
    *error = "the option strings together are longer than " + std::to_string(kLongestInfoBlock) + " bytes";
    return false;
  }
  // The installer's two strings follow when there is a program, or anything after them.
  std::vector<uint8_t> languages = MakeLanguageData(options.languages);
  // The block ends here when nothing later is set. Otherwise the program and its arguments are
  // written even when empty, so that later strings keep their places.
  if (options.runProgram.empty() && options.helpText.empty() && languages.empty()) return true;
  if (!Append(block, options.runProgram, kLongestRunProgram, "program to run", error) ||
      !Append(block, options.runArguments, kLongestRunArguments, "program's arguments", error))
    return false;
  // The Help text is written, even when empty, only when language data follows it.
  if (options.helpText.empty() && languages.empty()) return true;
  if (!Append(block, options.helpText, kLongestHelpText, "Help text", error)) return false;
  block->insert(block->end(), languages.begin(), languages.end());
  return true;
}

uint32_t FlagsFor(const SfxOptions& options) {
  uint32_t flags = 0;
  if (options.overwriteByDefault) flags |= FlagOverwriteByDefault;
  if (!options.caption.empty()) flags |= FlagCustomCaption;
  if (options.passwordProtected) flags |= FlagPasswordProtected;
  if (options.unattendedByDefault) flags |= FlagUnattendedByDefault;
  if (!options.checksumFromStart) flags |= FlagChecksumAfterHeaders;
  if (options.captionAsTitle) flags |= FlagCaptionAsTitle;
  // QuestionOkCancel sets both this flag and FlagQuestionOkCancel; any choice other than
  // QuestionOk sets this one.
  if (options.questionButtons != QuestionOk) flags |= FlagQuestionAsks;
  if (options.questionButtons == QuestionOkCancel) flags |= FlagQuestionOkCancel;
  if (options.tempFolder) flags |= FlagTempFolder;
  if (!options.runProgram.empty() && options.codePage == kUtf8Names) flags |= FlagRunTextsUtf8;
  flags |= FlagOptionTextsUtf8;
  if (options.noArchiverButton) flags |= FlagNoArchiverButton;
  if (options.noHelpButton) flags |= FlagNoHelpButton;
  if (options.noAboutButton) flags |= FlagNoAboutButton;
  // Builds the language data again to find out whether MakeInfoBlock appended any.
  if (!MakeLanguageData(options.languages).empty()) flags |= FlagLanguages;
  return flags;
}
