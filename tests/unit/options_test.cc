// The command-line options: "-info" anywhere in exactly that case, and AUTO or NOAUTO
// in the first switch with the folder rules, against the stored keywords.
#include "startup/options.h"

#include <gtest/gtest.h>

#include <string>

#include "control/startup_state.h"
#include "unit/catalog_fixture.h"

TEST(Options, InfoIsFoundAnywhereInExactlyThatCase) {
  struct Case {
    const char* tail;
    bool found;
  } cases[] = {
      {" -info", true}, {"x-infoy", true}, {"/auto c:\\x -info", true}, {"-info", true},
      {" -Info", false}, {" -INFO", false}, {" -inf", false}, {"", false}, {" /info", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasInfoOption(c.tail), c.found) << c.tail;
}

TEST(Options, AutoAndNoAuto) {
  LoadCatalogForTests();
  struct Case {
    const char* what;
    const char* tail;
    bool unattendedBefore;
    bool unattended;
    const char* folder;
  } cases[] = {
      {"unquoted folder with a blank", " /auto C:\\My Files\\out", false, true, "C:\\My Files\\out"},
      {"quoted folder, then more options", " -AUTO \"D:\\a b\" /x -y", false, true, "D:\\a b"},
      {"AUTO at the end keeps the default", " /Auto", false, true, "default"},
      {"two quotes empty the folder", " /auto \"\"", false, true, ""},
      {"NOAUTO in mixed case", " /NoAuto", true, false, "default"},
      {"only the first switch counts", " /x /auto C:\\out", false, false, "default"},
      {"fewer than four characters", " /aut", false, false, "default"},
      {"a folder right after AUTO is upper-cased with it", " /autoc:\\out", false, true, "C\x1a\\OUT"},
      {"a longer word that begins with AUTO", " -automatic", false, true, "MATIC"},
      {"no switch at all", " auto c:\\x", false, false, "default"},
      {"a capitalised -Info finds no keyword", " -Info", false, false, "default"},
  };
  for (const Case& c : cases) {
    std::string tail = c.tail;
    Unattended = c.unattendedBefore;
    lstrcpyA(UnzipFolder, "default");
    ParseAutoOption(tail.data());
    EXPECT_EQ(Unattended, c.unattended) << c.what;
    EXPECT_STREQ(UnzipFolder, c.folder) << c.what;
  }
}

TEST(Options, AFolderTooLongForItsBufferIsCut) {
  LoadCatalogForTests();
  std::string tail = " /auto " + std::string(400, 'x');
  ParseAutoOption(tail.data());
  EXPECT_EQ(std::string(UnzipFolder), std::string(kPathCapacity - 1, 'x'));
}
