// The command-line switches: each one wherever it stands and in any case, "-info" only as
// a word of its own, AUTO and NOAUTO with the folder rules (a relative folder is the
// caller's, one too long for Windows is refused), values cut out of the tail.
#include "startup/options.h"

#include <gtest/gtest.h>

#include <string>

#include "control/abort_point.h"
#include "control/startup_state.h"
#include "platform/host/host_boxes.h"
#include "unit/catalog_fixture.h"
#include "unit/extraction_fixture.h"
#include "unit/test_files.h"

namespace {
// Text turns a null value into "(none)" so that an absent value and an empty one compare and print
// differently: nullptr gives "(none)", while "" stays "".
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
  // Every case checks all three flags, and Switches is shared, so these expectations hold only if
  // each ReadSwitches call clears what the case before it set. For example, " x-infoy" must read
  // silent as false right after "/x /silent -info" set it.
  for (const Case& c : cases) {
    // ReadSwitches takes a writable char pointer, so each tail is copied into a std::string and
    // that copy's buffer is passed.
    std::string tail = c.tail;
    ReadSwitches(tail.data());
    EXPECT_EQ(Switches.info, c.info) << c.tail;
    EXPECT_EQ(Switches.help, c.help) << c.tail;
    EXPECT_EQ(Switches.silent, c.silent) << c.tail;
  }
}

TEST(Options, AutoAndNoAuto) {
  LoadCatalogForTests();
  TempDir dir;
  // The caller's current folder is the temporary one, so a relative folder has a known result. For
  // " -automatic", "AUTO" is matched as the first four letters and "matic" is joined to it as dir
  // + "\\matic".
  ScopedCurrentDirectory caller(dir.path());
  struct Case {
    const char* what;
    const char* tail;
    bool unattendedBefore;
    bool unattended;
    std::string folder;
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
      {"a longer word that begins with AUTO", " -automatic", false, true, dir.path() + "\\matic"},
      {"no switch character", " auto c:\\x", false, false, "default"},
      {"the last of AUTO and NOAUTO counts", " /auto C:\\x /noauto", false, false, "default"},
      {"NOAUTO then AUTO", " /noauto /AUTO C:\\y", true, true, "C:\\y"},
  };
  for (const Case& c : cases) {
    std::string tail = c.tail;
    // Unattended and UnzipFolder are globals that keep their value when no AUTO or NOAUTO is read.
    // Each case sets them first, and "default" shows a folder that was left alone. The NOAUTO
    // cases start unattended so that they can show it being cleared.
    Unattended = c.unattendedBefore;
    lstrcpyA(UnzipFolder, "default");
    // ReadSwitches only records what it finds; ApplyAutoSwitch then sets Unattended and
    // UnzipFolder from it, so the results are checked only after both calls.
    ReadSwitches(tail.data());
    ApplyAutoSwitch();
    EXPECT_EQ(Unattended, c.unattended) << c.what;
    EXPECT_EQ(UnzipFolder, c.folder) << c.what;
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
  // A missing value is named by its switch in missingValue, whether the tail ends, only blanks
  // follow or another switch follows. After a lone "--" everything is kept verbatim as
  // programArguments, so "/keep" and "-info" there change nothing. "--x" is not that marker.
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

namespace {
// The folder the tail gives, or "refused: TEXT" with the box's text when it ends the start-up.
std::string FolderOf(const std::string& given) {
  std::string tail = given;
  lstrcpyA(UnzipFolder, "default");
  // The recorded boxes are cleared so that the count below sees only the boxes this call showed.
  ResetHostBoxes();
  AbortTarget target;
  // The target is registered before the switches are read, so ending the start-up jumps back to
  // this __builtin_setjmp, which then returns a second time with a nonzero result.
  PushAbortTarget(&target);
  if (__builtin_setjmp(target.jumpBuffer)) {
    // A refusal counts only when it ended with kAbortFailed after exactly one box. Any other
    // ending returns a text that no case expects.
    if (AbortPoint.code != kAbortFailed || RecordedBoxes().size() != 1) return "refused without its box";
    return "refused: " + RecordedBoxes()[0].text;
  }
  ReadSwitches(tail.data());
  ApplyAutoSwitch();
  // The target is taken off again only when both calls returned without ending the start-up.
  PopAbortTarget(&target);
  return UnzipFolder;
}
}  // namespace

TEST(Options, ARelativeFolderIsTheCallersCurrentFolder) {
  LoadCatalogForTests();
  TempDir dir;
  ScopedCurrentDirectory caller(dir.path());
  // Relative folders are joined to the caller's folder with one backslash, so " /auto out\\new"
  // gives dir + "\\out\\new". "d:rel" names a drive and is kept as typed.
  const std::string here = dir.path() + "\\";
  struct Case {
    const char* tail;
    std::string folder;
  } cases[] = {
      {" /auto out\\new", here + "out\\new"},
      {" /auto \".\"", here + "."},
      {" /auto ..\\up", here + "..\\up"},
      // Absolute folders, and the empty one that stands for the temporary folder, stay.
      {" /auto C:\\abs", "C:\\abs"},
      {" /auto \"d:rel\"", "d:rel"},
      {" /auto \\\\server\\share", "\\\\server\\share"},
      {" /auto \"\"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderOf(c.tail), c.folder) << c.tail;
}

TEST(Options, AFolderTooLongIsRefusedNotCut) {
  LoadCatalogForTests();
  // This is the box text FolderOf reports when ApplyAutoSwitch ends the start-up, and it is
  // compared letter for letter.
  const std::string refused = "refused: Error in folder name specfied on the command line.";
  // "C:\\" plus 257 letters makes 260 characters, which is accepted whole. One more letter is
  // refused rather than shortened.
  const std::string longest = "C:\\" + std::string(257, 'x');
  EXPECT_EQ(FolderOf(" /auto " + longest), longest);
  EXPECT_EQ(FolderOf(" /auto " + longest + "x"), refused);
  // The quoted folder here is 3 + 252 + 12 = 267 characters, so the refusal also covers a quoted
  // folder that has more switches after it.
  EXPECT_EQ(FolderOf(" /auto \"C:\\" + std::string(252, 'x') + "\\application\" /x"), refused);

  // Relative, it is the joined folder that must fit.
  TempDir dir;
  ScopedCurrentDirectory caller(dir.path());
  // The joined folder is dir + "\\" + name, so a name of this length makes exactly 260 characters.
  // For example, a 40-character dir leaves room for 219.
  const size_t room = 260 - dir.path().size() - 1;
  EXPECT_EQ(FolderOf(" /auto " + std::string(room, 'y')), dir.path() + "\\" + std::string(room, 'y'));
  EXPECT_EQ(FolderOf(" /auto " + std::string(room + 1, 'y')), refused);
}
