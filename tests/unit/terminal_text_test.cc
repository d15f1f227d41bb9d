// Names and texts on the terminal: every control character (C1 ones too) and every byte
// that is not UTF-8 is shown as \xNN, line breaks too unless the text is a message of
// several lines (a name in it is escaped whole); everything else is shown as is.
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
      // UTF-8 stays; a C1 control (U+0080..U+009F) and bytes that are not UTF-8 are escaped.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"nel\xc2\x85 csi\xc2\x9b" "2J \xc2\xa0", "nel\\xc2\\x85 csi\\xc2\\x9b2J \xc2\xa0",
       "nel\\xc2\\x85 csi\\xc2\\x9b2J \xc2\xa0"},
      {"caf\xe9 \xff\xc3", "caf\\xe9 \\xff\\xc3", "caf\\xe9 \\xff\\xc3"},
      {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80", "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80",
       "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},  // overlong, surrogate, past U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeControls(c.text), c.name) << c.name;
    EXPECT_EQ(EscapeControlsKeepingLines(c.text), c.lines) << c.name;
  }
}

// A name inside a message that keeps its lines is escaped whole: its line break cannot
// start a line of its own, while the message's own line breaks stay.
TEST(TerminalText, ANameInAMessageIsEscapedWhole) {
  const std::string name = "C:\\out\\two\ntarvex-sfx: fake.txt";
  const std::string message = "Bad CRC in " + name + ".\nTry again: " + name;
  const std::string escaped = "C:\\out\\two\\x0atarvex-sfx: fake.txt";
  EXPECT_EQ(EscapeControlsKeepingLines(EscapeNameWithin(message, name)),
            "Bad CRC in " + escaped + ".\nTry again: " + escaped);
  EXPECT_EQ(EscapeNameWithin("no name here\n", name), "no name here\n");
  EXPECT_EQ(EscapeNameWithin("empty\n", ""), "empty\n");
}
