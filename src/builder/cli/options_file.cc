// Reading options files. A line holds one option and its value, which is never split: a
// question with blanks or a Windows path needs no quoting, and quotes are taken away as
// a shell takes them ("*.bak", 'C:\Demo').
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

// A value as a shell reads one word of it: '...' taken literally, "..." with a backslash
// before " or a backslash standing for that character, quoted and unquoted pieces joined.
// Outside quotes every character, blanks and backslashes too, stays as written, so Windows
// paths need no quoting. False when a quote is not closed.
bool Unquoted(const std::string& text, std::string* value) {
  value->clear();
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\'' && c != '"') {
      *value += c;
      continue;
    }
    size_t close = at + 1;
    for (; close < text.size() && text[close] != c; ++close) {
      if (c == '"' && text[close] == '\\' && close + 1 < text.size() &&
          (text[close + 1] == '"' || text[close + 1] == '\\'))
        ++close;
      *value += text[close];
    }
    if (close == text.size()) return false;
    at = close;
  }
  return true;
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
  std::string value;
  if (blank != std::string::npos) {
    if (!Unquoted(Trimmed(line.substr(blank)), &value)) {
      *problem = where + ": a quote is not closed: " + line;
      return false;
    }
  }
  size_t equals = option.find('=');
  if (equals != std::string::npos && option.compare(0, 2, "--") == 0) {
    if (!Unquoted(option.substr(equals + 1), &value)) {
      *problem = where + ": a quote is not closed: " + line;
      return false;
    }
    option = option.substr(0, equals + 1) + value;
  }
  words->push_back(option);
  if (blank != std::string::npos) words->push_back(value);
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
    if (!ReadWholeFile(path, kLargestOptionsFile, "the options file", &bytes, problem)) {
      *unreadable = true;
      return false;
    }
    if (!OptionsFromText(std::string(bytes.begin(), bytes.end()), path, &expanded, problem)) return false;
  }
  words->swap(expanded);
  return true;
}
