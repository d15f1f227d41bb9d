// Parses the driver's scenario language: "env", "drive", "start", "window", "no-window", "set-text",
// "press", "click", "key", "text", "font", "fits", "place", "send", "report", "wait-text", "close", "sleep" and
// "exit", with decimal or 0x hex numbers, and an optional C-quoted text for set-text,
// wait-text and env.
#include "scenario.h"

#include <cstdlib>

#include "text_codec.h"

namespace {

// One row of kSyntax: the word a line starts with, the Command it becomes, and which argument form
// ParseArguments applies to the rest of the line.
struct CommandSyntax {
  const char* name;
  Command command;
  enum { kNone, kNumber, kOptionalNumber, kNumberAndText, kNumberTextAndBound, kRest, kTwoNumbers, kNameAndText }
      arguments;
};

// Matched exactly and case-sensitively against a line's first word; a word not listed is reported
// as an unknown command.
constexpr CommandSyntax kSyntax[] = {
    {"env", Command::kEnv, CommandSyntax::kNameAndText},
    {"drive", Command::kDrive, CommandSyntax::kNameAndText},
    {"start", Command::kStart, CommandSyntax::kRest},
    {"window", Command::kWindow, CommandSyntax::kOptionalNumber},
    {"no-window", Command::kNoWindow, CommandSyntax::kNumber},
    {"set-text", Command::kSetText, CommandSyntax::kNumberAndText},
    {"press", Command::kPress, CommandSyntax::kNumber},
    {"click", Command::kClick, CommandSyntax::kOptionalNumber},
    {"key", Command::kKey, CommandSyntax::kNumber},
    {"key-down", Command::kKeyDown, CommandSyntax::kNumber},
    {"key-up", Command::kKeyUp, CommandSyntax::kNumber},
    {"text", Command::kText, CommandSyntax::kNumber},
    {"font", Command::kFont, CommandSyntax::kNumber},
    {"fits", Command::kFits, CommandSyntax::kNumber},
    {"place", Command::kPlace, CommandSyntax::kNumber},
    {"send", Command::kSend, CommandSyntax::kTwoNumbers},
    {"report", Command::kReport, CommandSyntax::kOptionalNumber},
    {"wait-text", Command::kWaitText, CommandSyntax::kNumberTextAndBound},
    {"close", Command::kClose, CommandSyntax::kNone},
    {"sleep", Command::kSleep, CommandSyntax::kNumber},
    {"exit", Command::kExit, CommandSyntax::kOptionalNumber},
};

// '\r' counts as blank so TrimBlanks strips it from the lines of a CRLF file.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string TrimBlanks(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Splits off the first blank-separated word of text; the rest is trimmed.
std::string TakeWord(std::string* text) {
  size_t end = 0;
  while (end < text->size() && !IsBlank((*text)[end])) ++end;
  std::string word = text->substr(0, end);
  *text = TrimBlanks(text->substr(end));
  return word;
}

bool ParseNumber(const std::string& word, unsigned* number) {
  // "0x" alone is not taken as hex and then fails as a decimal.
  bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  const char* digits = word.c_str() + (hex ? 2 : 0);
  // strtoull would skip leading blanks and accept a sign itself, turning "-1" into a huge value,
  // so these are refused first.
  if (*digits == '\0' || *digits == '-' || *digits == '+' || IsBlank(*digits)) return false;
  char* end = nullptr;
  unsigned long long value = std::strtoull(digits, &end, hex ? 16 : 10);
  // The whole word must be digits that fit in 32 bits: "0x1B" gives 27, while "12ms" and
  // "4294967296" fail.
  if (*end != '\0' || value > 0xFFFFFFFFull) return false;
  *number = static_cast<unsigned>(value);
  return true;
}

// Splits off what follows the C-quoted string that *text starts with, trimmed.
std::string SplitAfterQuote(std::string* text) {
  // Scans from just after the opening quote, stepping over each backslash and the character it
  // escapes, to the closing quote. Example: "a\"b" 500 leaves "a\"b" in *text and returns "500".
  size_t end = 1;
  while (end < text->size() && (*text)[end] != '"') end += (*text)[end] == '\\' ? 2 : 1;
  // With nothing after the closing quote, or no closing quote at all, *text is left whole and
  // there is no bound.
  if (end + 1 >= text->size()) return "";
  std::string after = TrimBlanks(text->substr(end + 1));
  text->erase(end + 1);
  return after;
}

bool ParseArguments(const CommandSyntax& syntax, std::string rest, Step* step,
                    std::string* reason) {
  // A non-empty reason marks failure, and the return value is just whether reason stayed empty.
  switch (syntax.arguments) {
    case CommandSyntax::kNone:
      if (!rest.empty()) *reason = "takes no argument";
      break;
    case CommandSyntax::kRest:
      step->text = rest;
      if (rest.empty()) *reason = "needs a command line";
      break;
    case CommandSyntax::kOptionalNumber:
      // Without it: report the current window, click the window itself, or wait with
      // no bound of the step's own.
      if (rest.empty()) break;
      [[fallthrough]];
    case CommandSyntax::kNumber:
      step->hasNumber = true;
      if (!ParseNumber(rest, &step->number)) *reason = "needs one number, not \"" + rest + "\"";
      break;
    case CommandSyntax::kNumberAndText:
    // The first word is the control id and the rest the text; only wait-text splits off a bound,
    // and only after a quoted text, so an unquoted text keeps a trailing number as part of itself.
    case CommandSyntax::kNumberTextAndBound: {
      step->hasNumber = true;
      std::string word = TakeWord(&rest);
      std::string bound;
      if (syntax.arguments == CommandSyntax::kNumberTextAndBound && !rest.empty() && rest.front() == '"') {
        bound = SplitAfterQuote(&rest);
      }
      if (!ParseNumber(word, &step->number)) {
        *reason = "needs a control id, not \"" + word + "\"";
      } else if (!rest.empty() && rest.front() == '"') {
        if (!UnquoteText(rest, &step->text)) *reason = "has a badly quoted text";
      } else {
        step->text = rest;
      }
      if (!bound.empty() && !ParseNumber(bound, &step->boundMs)) {
        *reason = "needs a bound in ms after the quoted text, not \"" + bound + "\"";
      }
      break;
    }
    // The message must be the whole rest of the line, so a third word makes it fail to parse.
    case CommandSyntax::kTwoNumbers: {
      step->hasNumber = true;
      std::string word = TakeWord(&rest);
      if (!ParseNumber(word, &step->number) || !ParseNumber(rest, &step->message)) {
        *reason = "needs a control id and a message";
      }
      break;
    }
    case CommandSyntax::kNameAndText:
      step->name = TakeWord(&rest);
      // Any text counts, even a quoted empty one, so env NAME "" sets an empty value while env
      // NAME alone removes the variable.
      step->hasText = !rest.empty();
      if (step->name.empty()) {
        *reason = "needs a variable name";
      } else if (!rest.empty() && rest.front() == '"') {
        if (!UnquoteText(rest, &step->text)) *reason = "has a badly quoted text";
      } else {
        step->text = rest;
      }
      break;
  }
  return reason->empty();
}

}  // namespace

bool ParseScenario(const std::string& content, std::vector<Step>* steps, std::string* error) {
  steps->clear();
  bool started = false;
  // Counts every line, skipped ones included, so errors name the line as it stands in the file.
  int lineNumber = 0;
  size_t position = 0;
  while (position < content.size()) {
    size_t end = content.find('\n', position);
    if (end == std::string::npos) end = content.size();
    std::string line = TrimBlanks(content.substr(position, end - position));
    // After the last line this passes content.size() and the loop ends.
    position = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;

    std::string rest = line;
    std::string name = TakeWord(&rest);
    const CommandSyntax* syntax = nullptr;
    for (const CommandSyntax& candidate : kSyntax) {
      if (name == candidate.name) syntax = &candidate;
    }
    std::string reason;
    Step step;
    step.line = lineNumber;
    if (syntax == nullptr) {
      reason = "unknown command \"" + name + "\"";
    } else {
      step.command = syntax->command;
      if (ParseArguments(*syntax, rest, &step, &reason)) {
        // Order rules, checked only after a clean parse: one start; only sleep, env and drive
        // before it; env never after it; drive needs a single letter. A later check overwrites an
        // earlier reason.
        if (step.command == Command::kStart && started) reason = "a scenario starts one process";
        bool beforeStart =
            step.command == Command::kSleep || step.command == Command::kEnv || step.command == Command::kDrive;
        if (step.command == Command::kDrive && step.name.size() != 1) reason = "needs a drive letter";
        if (step.command != Command::kStart && !beforeStart && !started) {
          reason = "\"" + name + "\" before \"start\"";
        }
        if (step.command == Command::kEnv && started) reason = "comes after \"start\"";
        started = started || step.command == Command::kStart;
      }
    }
    if (!reason.empty()) {
      *error = "line " + std::to_string(lineNumber) + ": " + (syntax ? name + ": " : "") + reason;
      return false;
    }
    // On failure *steps keeps the steps parsed before the bad line.
    steps->push_back(step);
  }
  // An empty or comment-only scenario fails here.
  if (!started) {
    *error = "the scenario has no \"start\"";
    return false;
  }
  return true;
}
