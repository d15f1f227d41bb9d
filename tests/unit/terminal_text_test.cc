// Names and texts on the terminal: every control character is shown as \xNN, line breaks
// too unless the text is a message of several lines; everything else is shown as is.
#include "builder/base/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(TerminalText, ControlCharactersAreEscaped) {
  const struct {
    std::string text;
    const char* name;   // EscapeControls
    const char* lines;  // EscapeControlsKeepingLines
  } cases[] = {
      {"readme.txt", "readme.txt", "readme.txt"},
      {"red\x1b[31m.txt", "red\\x1b[31m.txt", "red\\x1b[31m.txt"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07", "\\x1b]0;title\\x07"},
      {"back\rspace\b\t", "back\\x0dspace\\x08\\x09", "back\\x0dspace\\x08\\x09"},
      {"two\nlines", "two\\x0alines", "two\nlines"},
      {std::string("nul\0x", 5), "nul\\x00x", "nul\\x00x"},
      {"\x1f \x20 \x7e \x7f", "\\x1f \x20 \x7e \\x7f", "\\x1f \x20 \x7e \\x7f"},
      {"a\\x1b\\b", "a\\x1b\\b", "a\\x1b\\b"},  // a backslash stays itself
      {"caf\xe9 \xc3\xa9", "caf\xe9 \xc3\xa9", "caf\xe9 \xc3\xa9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeControls(c.text), c.name) << c.name;
    EXPECT_EQ(EscapeControlsKeepingLines(c.text), c.lines) << c.name;
  }
}
