// The command-line tail after the program name.
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <string>

// A quoted program name is cut through its closing quote, and what follows is kept, leading space
// included. An unquoted name is cut at its first space, which is dropped. A missing closing quote
// leaves nothing.
TEST(CommandLineTail, CutsTheProgramName) {
  struct Case {
    const char* line;
    const char* tail;
  } cases[] = {
      {"\"C:\\Program Files\\x.exe\" -info", " -info"},
      {"\"C:\\a b\\x.exe\"", ""},
      {"x.exe /auto c:\\out", "/auto c:\\out"},
      {"x.exe", ""},
      {"x.exe ", ""},
      {"", ""},
      {"\"unterminated", ""},
      {"\"q.exe\"-info", "-info"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_STREQ(CommandLineTail(line.data()), c.tail) << c.line;
  }
}
