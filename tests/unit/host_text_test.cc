// The host's wsprintfA keeps Windows rules, so messages formatted in host tests are the
// ones the stub shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

TEST(HostWsprintf, Conversions) {
  char out[1100];
  wsprintfA(out, "Bad CRC %08lx (should be %08lx).", static_cast<DWORD>(0xAB), static_cast<DWORD>(0xFFFFFFFF));
  EXPECT_STREQ(out, "Bad CRC 000000ab (should be ffffffff).");
  wsprintfA(out, "%d file(s) <%d> %s%%", 12, -3, "x");
  EXPECT_STREQ(out, "12 file(s) <-3> x%");
  wsprintfA(out, "[%5s|%-3d|%c]", "ab", 7, 'z');
  EXPECT_STREQ(out, "[   ab|7  |z]");
}

TEST(HostWsprintf, StopsAt1024Characters) {
  char out[1100];
  std::string big(1500, 'x');
  EXPECT_EQ(wsprintfA(out, "%s", big.c_str()), 1024);
  EXPECT_EQ(std::string(out), big.substr(0, 1024));
}

// The host's UTF-16 to UTF-8, as extracted names take it: every length of sequence, a
// surrogate pair, and unpaired surrogates as U+FFFD with the used-default flag set.
TEST(HostConversion, Utf16ToUtf8) {
  const struct {
    std::u16string wide;
    std::string utf8;
    BOOL lossy;
  } cases[] = {
      {u"a/b.txt", "a/b.txt", FALSE},
      {u"caf\u00e9", "caf\xC3\xA9", FALSE},
      {u"\u65e5\u672c", "\xE6\x97\xA5\xE6\x9C\xAC", FALSE},
      {u"\U0001F600", "\xF0\x9F\x98\x80", FALSE},
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx", TRUE},
      {u"x" + std::u16string(1, char16_t(0xDC00)), "x\xEF\xBF\xBD", TRUE},
  };
  for (const auto& c : cases) {
    char out[64] = {};
    BOOL lossy = FALSE;
    int written = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(c.wide.c_str()), -1, out, sizeof out,
                                      nullptr, &lossy);
    EXPECT_EQ(std::string(out), c.utf8);
    EXPECT_EQ(written, static_cast<int>(c.utf8.size()) + 1);
    EXPECT_EQ(lossy, c.lossy);
  }
}
