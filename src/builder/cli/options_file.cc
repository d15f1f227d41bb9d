// Reading options files. A value is never unquoted or split: a line holds one option, so
// a question with blanks or a Windows path needs no quoting.
#include "builder/cli/options_file.h"

#include "builder/base/file_write.h"

namespace {
const char kOption[] = "--options-file";
const char kBlanks[] = " \t\r";

std::string Trimmed(const std::string& line) {
  size_t start = line.find_first_not_of(kBlanks);
  if (start == std::string::npos) return "";
  return line.substr(start, line.find_last_not_of(kBlanks) + 1 - start);
}

bool IsOptionsFileWord(const std::string& word) {
  return word == kOption || word.rfind(std::string(kOption) + "=", 0) == 0;
}

// One trimmed line as words: the option, and the rest of the line as its value.
bool AddLine(const std::string& line, const std::string& where, std::vector<std::string>* words,
             std::string* problem) {
  if (line.size() < 2 || line[0] != '-') {
    *problem = where + ": not an option: " + line;
    return false;
  }
  size_t blank = line.find_first_of(kBlanks);
  if (line.find('=') < blank) blank = std::string::npos;  // "--name=value with blanks"
  std::string option = line.substr(0, blank);
  if (IsOptionsFileWord(option)) {
    *problem = where + ": an options file cannot name another";
    return false;
  }
  words->push_back(option);
  if (blank != std::string::npos) words->push_back(Trimmed(line.substr(blank)));
  return true;
}
}  // namespace

bool OptionsFromText(const std::string& text, const std::string& path, std::vector<std::string>* words,
                     std::string* problem) {
  size_t number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    ++number;
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (!AddLine(line, path + ":" + std::to_string(number), words, problem)) return false;
  }
  return true;
}

bool ExpandOptionsFiles(std::vector<std::string>* words, bool* unreadable, std::string* problem) {
  *unreadable = false;
  std::vector<std::string> expanded;
  for (size_t i = 0; i < words->size(); ++i) {
    const std::string& word = (*words)[i];
    if (!IsOptionsFileWord(word)) {
      expanded.push_back(word);
      continue;
    }
    std::string path = word.size() > sizeof kOption - 1 ? word.substr(sizeof kOption) : "";
    if (word == kOption && i + 1 < words->size()) path = (*words)[++i];
    if (path.empty()) {
      *problem = "--options-file needs a file";
      return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes, problem)) {
      *unreadable = true;
      return false;
    }
    if (!OptionsFromText(std::string(bytes.begin(), bytes.end()), path, &expanded, problem)) return false;
  }
  words->swap(expanded);
  return true;
}
