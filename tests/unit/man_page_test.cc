// The manual page says what the help says: every line of every help text is on it, as
// roff shows it, and no line of text is taken for a roff request.
#include "builder/cli/man_page.h"

#include <gtest/gtest.h>

#include "builder/cli/help_texts.h"

TEST(ManPage, EscapesWhatRoffWouldReadOtherwise) {
  const struct {
    std::string line, roff;
  } cases[] = {
      {"  -o, --output FILE", "  \\-o, \\-\\-output FILE"},
      {"--default-folder 'C:\\Demo'", "\\-\\-default\\-folder 'C:\\eDemo'"},
      {".git is left out", "\\&.git is left out"},
      {"'quoted' first", "\\&'quoted' first"},
      {"", "\\&"},
      {"plain text", "plain text"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoffLine(c.line), c.roff) << c.line;
}

TEST(ManPage, HoldsEveryLineOfTheHelp) {
  const std::string page = ManPage("9.8.7");
  EXPECT_EQ(page.rfind(".TH TARVEX-SFX 1 \"\" \"tarvex-sfx 9.8.7\" \"User Commands\"\n", 0), 0u);
  for (const char* text :
       {kOverview, kBuildHelp, kInfoHelp, kVerifyHelp, kExtractHelp, kGeneralHelp, kSelfExtractorHelp}) {
    const std::string help = text;
    for (size_t start = 0; start < help.size();) {
      size_t end = help.find('\n', start);
      const std::string line = help.substr(start, end - start);
      // A command's usage line is shown with the program's name in front.
      const bool command = text != kOverview && text != kGeneralHelp && text != kSelfExtractorHelp;
      const std::string prefix = start == 0 && command ? "tarvex\\-sfx " : "";
      EXPECT_NE(page.find("\n" + prefix + RoffLine(line) + "\n"), std::string::npos) << line;
      start = end + 1;
    }
  }
  for (size_t start = 0; start < page.size(); start = page.find('\n', start) + 1) {
    const std::string line = page.substr(start, page.find('\n', start) - start);
    if (line[0] == '.') {
      EXPECT_TRUE(line.rfind(".TH ", 0) == 0 || line.rfind(".SH ", 0) == 0 || line == ".nf" || line == ".fi") << line;
    }
  }
}
