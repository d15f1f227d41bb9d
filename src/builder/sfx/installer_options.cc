// The program to run and the administrator request. The program is compared with the
// entries' stored names byte for byte, so what the stub starts is exactly an entry it
// wrote; the manifest is patched in place, within the blanks the stub's manifest keeps
// after its level for that purpose.
#include "builder/sfx/installer_options.h"

#include <algorithm>

#include "builder/zip/stub_texts.h"
#include "builder/base/utf8.h"

namespace {
// The program to run is matched against the archive's stored names and stored in their encoding,
// and the manifest's level is raised in place. The user level is padded with blanks to the 28
// bytes of the administrator level, so overwriting the first match keeps every offset in the stub
// unchanged. A failed check returns before the options are touched.
const std::string kUserLevel = "level=\"asInvoker\"           ";
const std::string kAdministratorLevel = "level=\"requireAdministrator\"";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool SplitRunCommand(const std::string& text, std::string* program, std::string* arguments, std::string* error) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  size_t end;
  // A leading quote takes everything up to the next quote as the program, blanks included; for
  // `"My Setup.exe" /q` the program is My Setup.exe and the arguments are /q.
  if (start < text.size() && text[start] == '"') {
    end = text.find('"', start + 1);
    if (end == std::string::npos) {
      *error = "--run: the program's closing double quote is missing";
      return false;
    }
    *program = text.substr(start + 1, end - start - 1);
    // This steps past the closing quote. Text right after it becomes the arguments even without a
    // blank, so `"a"b` gives program a and arguments b.
    ++end;
  } else {
    end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    *program = text.substr(start, end - start);
  }
  // Empty quotes, or text made only of blanks, leave the program empty.
  if (program->empty()) {
    *error = "--run needs a program: a file of the archive, as in --run 'setup.exe /quiet'";
    return false;
  }
  std::replace(program->begin(), program->end(), '\\', '/');
  while (end < text.size() && IsBlank(text[end])) ++end;
  *arguments = text.substr(end);
  return true;
}

bool StoreRunCommand(const ZipArchive& archive, SfxOptions* options, std::string* error) {
  StoredName stored;
  std::string problem;
  bool found = false;
  // An entry is found only when the name converts to the code page and matches a stored name byte
  // for byte. When the conversion fails, found stays false, so back() below is never read on an
  // empty name.
  if (StoreName(options->runProgram, options->codePage, &stored, &problem))
    for (const ZipEntry& entry : archive.entries)
      if (entry.name == stored.bytes) found = true;
  // A stored name ending in a slash is a folder entry, which cannot be run.
  if (!found || stored.bytes.back() == '/') {
    *error = "--run: " + options->runProgram + " is not a file of the archive";
    return false;
  }
  if (stored.bytes.size() > kLongestRunProgram) {
    *error = "--run: the program's name is longer than " + std::to_string(kLongestRunProgram) + " bytes";
    return false;
  }
  std::string arguments = options->runArguments;
  std::u16string converted;
  // UTF-8 arguments are only validated and kept as written. Other code pages are converted by
  // StoreText, and the length limit counts the converted bytes.
  if (options->codePage == kUtf8Names && !Utf8ToUtf16(arguments, &converted)) {
    *error = "--run: the arguments are not UTF-8";
    return false;
  }
  if (options->codePage != kUtf8Names &&
      !StoreText(options->runArguments, options->codePage, "--run", &arguments, error))
    return false;
  if (arguments.size() > kLongestRunArguments) {
    *error = "--run: the arguments are longer than " + std::to_string(kLongestRunArguments) + " bytes";
    return false;
  }
  options->runProgram = stored.bytes;
  // The stub gets the entry's name with backslashes, as a Windows path.
  std::replace(options->runProgram.begin(), options->runProgram.end(), '/', '\\');
  options->runArguments = arguments;
  return true;
}

bool RequestAdministrator(std::vector<uint8_t>* stub, std::string* error) {
  auto at = std::search(stub->begin(), stub->end(), kUserLevel.begin(), kUserLevel.end());
  if (at == stub->end()) {
    *error = "the embedded stub has no manifest whose level can be raised";
    return false;
  }
  // Only the first match is raised. The copy overwrites exactly the 28 bytes found, because both
  // level strings have the same length.
  std::copy(kAdministratorLevel.begin(), kAdministratorLevel.end(), at);
  return true;
}
