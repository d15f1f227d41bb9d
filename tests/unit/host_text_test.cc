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
