// The command-line switches: each one wherever it stands and in any case, "-info" only as
// a word of its own, AUTO and NOAUTO with the folder rules, values cut out of the tail.
#include "startup/options.h"

#include <gtest/gtest.h>

#include <string>

#include "control/startup_state.h"
#include "unit/catalog_fixture.h"

namespace {
std::string Text(const char* value) { return value ? value : "(none)"; }
}  // namespace

TEST(Options, InfoHelpAndSilentAnywhereInAnyCase) {
  LoadCatalogForTests();
  struct Case {
    const char* tail;
    bool info, help, silent;
  } cases[] = {
      {" -info", true, false, false},
      {"-info", true, false, false},
      {" -INFO /x", true, false, false},
      {"/auto c:\\x -info", true, false, false},
      {"/x /silent -info", true, false, true},
      // Inside a longer word, or behind a slash, it is no switch.
      {" x-infoy", false, false, false},
      {"/auto C:\\tools\\sys-info", false, false, false},
      {" -info2", false, false, false},
      {" /info", false, false, false},
      {" /auto \"C:\\a -info\"", false, false, false},
      {" /?", false, true, false},
      {"-? /SILENT", false, true, true},
      {"/Help", false, true, false},
      {"/helpme /silently", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    std::string tail = c.tail;
    ReadSwitches(tail.data());
    EXPECT_EQ(Switches.info, c.info) << c.tail;
    EXPECT_EQ(Switches.help, c.help) << c.tail;
    EXPECT_EQ(Switches.silent, c.silent) << c.tail;
  }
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
      {"a switch before AUTO", " /x /auto C:\\out", false, true, "C:\\out"},
      {"a known switch ends an unquoted folder", " /auto C:\\My Files /silent", false, true, "C:\\My Files"},
      {"a word that is no switch stays in the folder", " /auto C:\\a -b /c", false, true, "C:\\a -b /c"},
      {"a switch right after AUTO leaves the default", " /auto /silent", false, true, "default"},
      {"a folder ending in -info", " /auto C:\\tools\\sys-info", false, true, "C:\\tools\\sys-info"},
      {"fewer than four characters", " /aut", false, false, "default"},
      {"a folder right after AUTO is taken as typed", " /autoc:\\out", false, true, "c:\\out"},
      {"a longer word that begins with AUTO", " -automatic", false, true, "matic"},
      {"no switch character", " auto c:\\x", false, false, "default"},
      {"the last of AUTO and NOAUTO counts", " /auto C:\\x /noauto", false, false, "default"},
      {"NOAUTO then AUTO", " /noauto /AUTO C:\\y", true, true, "C:\\y"},
  };
  for (const Case& c : cases) {
    std::string tail = c.tail;
    Unattended = c.unattendedBefore;
    lstrcpyA(UnzipFolder, "default");
    ReadSwitches(tail.data());
    ApplyAutoSwitch();
    EXPECT_EQ(Unattended, c.unattended) << c.what;
    EXPECT_STREQ(UnzipFolder, c.folder) << c.what;
  }
}

TEST(Options, ValuesOverwriteChoiceAndProgramArguments) {
  LoadCatalogForTests();
  struct Case {
    const char* tail;
    const char* password;
    const char* logFile;
    int existingFiles;
    const char* programArguments;
    const char* missingValue;
  } cases[] = {
      {"/password s3cret /log C:\\x.log", "s3cret", "C:\\x.log", ExistingFilesAsDefault, nullptr, nullptr},
      {"/LOG \"C:\\my logs\\a.log\" /Password \"two words\" /keep", "two words", "C:\\my logs\\a.log",
       ExistingFilesKept, nullptr, nullptr},
      {"/keep /overwrite", nullptr, nullptr, ExistingFilesReplaced, nullptr, nullptr},
      {"/overwrite -- /keep \"a b\"  -info", nullptr, nullptr, ExistingFilesReplaced, "/keep \"a b\"  -info", nullptr},
      {"/silent --", nullptr, nullptr, ExistingFilesAsDefault, "", nullptr},
      {"--x", nullptr, nullptr, ExistingFilesAsDefault, nullptr, nullptr},
      {"/password", nullptr, nullptr, ExistingFilesAsDefault, nullptr, "/password"},
      {"/log /silent", nullptr, nullptr, ExistingFilesAsDefault, nullptr, "/log"},
      {"/log   ", nullptr, nullptr, ExistingFilesAsDefault, nullptr, "/log"},
      {"/password \"\" /log a", "", "a", ExistingFilesAsDefault, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::string tail = c.tail;
    ReadSwitches(tail.data());
    EXPECT_EQ(Text(Switches.password), Text(c.password)) << c.tail;
    EXPECT_EQ(Text(Switches.logFile), Text(c.logFile)) << c.tail;
    EXPECT_EQ(Switches.existingFiles, c.existingFiles) << c.tail;
    EXPECT_EQ(Text(Switches.programArguments), Text(c.programArguments)) << c.tail;
    EXPECT_EQ(Text(Switches.missingValue), Text(c.missingValue)) << c.tail;
  }
}

TEST(Options, AFolderTooLongForItsBufferIsCut) {
  LoadCatalogForTests();
  std::string tail = " /auto " + std::string(400, 'x');
  ReadSwitches(tail.data());
  ApplyAutoSwitch();
  EXPECT_EQ(std::string(UnzipFolder), std::string(kPathCapacity - 1, 'x'));
}
