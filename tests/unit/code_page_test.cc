// Names for the stub's ANSI calls: UTF-8 converted to the chosen Windows code page, and
// every name the code page cannot hold refused with the character at fault.
#include "builder/base/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

TEST(CodePage, ConvertsUtf8ToTheCodePageOrSaysWhichCharacterIsMissing) {
  struct Case {
    int codePage;
    std::string utf8;
    std::string converted;  // the bytes expected, or
    std::string refusal;    // a piece of the message
  } cases[] = {
      {1252, "readme.txt", "readme.txt", ""},
      {1252, "caf\xC3\xA9/Stra\xC3\x9F" "e.txt", "caf\xE9/Stra\xDF" "e.txt", ""},
      {1252, "\xE2\x82\xAC and \xC5\x93", "\x80 and \x9C", ""},  // euro sign, oe ligature
      {1250, "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xA3\xF3" "d\x9F", ""},   // Polish "Lodz"
      {1251, "\xD0\x9C\xD0\xB8\xD1\x80", "\xCC\xE8\xF0", ""},          // Cyrillic "Mir"
      {1253, "\xCE\xB1\xCE\xB2", "\xE1\xE2", ""},                      // Greek alpha beta
      {1252, "\xD0\x9C\xD0\xB8\xD1\x80.txt", "", "\"\xD0\x9C\" has no character in code page 1252"},
      {1252, "a\xE6\x97\xA5.txt", "", "\"\xE6\x97\xA5\" has no character in code page 1252"},
      {1251, "caf\xC3\xA9", "", "\"\xC3\xA9\" has no character in code page 1251"},
      {1252, "caf\xE9", "", "not UTF-8"},
      {437, "readme.txt", "", "code page 437 is not one of 874, 1250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string converted, error;
    bool ok = ConvertToCodePage(c.utf8, c.codePage, &converted, &error);
    EXPECT_EQ(ok, c.refusal.empty()) << error;
    if (ok) {
      EXPECT_EQ(converted, c.converted);
    } else {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
  }
}

TEST(CodePage, TellsWellFormedUtf8) {
  struct Case {
    std::string text;
    bool utf8;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},  // two, three and four bytes
      {"\xE9t\xE9", false},                           // Latin-1
      {"\xC3", false},                                // cut short
      {"\xC0\xAF", false},                            // overlong "/"
      {"\xE0\x80\xAF", false},                        // overlong "/" in three bytes
      {"\xED\xA0\x80", false},                        // a surrogate
      {"\xF4\x90\x80\x80", false},                    // past U+10FFFF
      {"\x82\xA0", false},                            // a continuation byte first
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

TEST(CodePage, EveryByteOfCodePage437ReadsAsIconvReadsIt) {
  iconv_t toUtf8 = iconv_open("UTF-8", "CP437");
  ASSERT_NE(toUtf8, reinterpret_cast<iconv_t>(-1)) << "iconv has no CP437";
  std::string mismatches;
  for (int byte = 1; byte < 256; ++byte) {
    char in[1] = {static_cast<char>(byte)}, out[8] = {};
    char* inAt = in;
    char* outAt = out;
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(toUtf8, &inAt, &inLeft, &outAt, &outLeft), static_cast<size_t>(-1)) << byte;
    const std::string expected(out, sizeof out - outLeft);
    const std::string ours = FromDosCodePage(std::string(1, static_cast<char>(byte)));
    if (ours != expected) mismatches += " " + std::to_string(byte);
  }
  iconv_close(toUtf8);
  EXPECT_EQ(mismatches, "") << "bytes read otherwise than iconv reads them";
  EXPECT_EQ(FromDosCodePage("\x80\x9A\xE1.TXT"), "\xC3\x87\xC3\x9C\xC3\x9F.TXT") << "bytes in a row";
}
