// The command-line options: "-info" anywhere in exactly that case, and AUTO or NOAUTO
// in the first switch with the folder rules (a relative folder is the caller's, one too
// long for Windows is refused), against the stored keywords.
#include "startup/options.h"

#include <gtest/gtest.h>

#include <string>

#include "control/abort_point.h"
#include "control/startup_state.h"
#include "platform/host/host_boxes.h"
#include "unit/catalog_fixture.h"
#include "unit/extraction_fixture.h"
#include "unit/test_files.h"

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
  TempDir dir;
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
      {"only the first switch counts", " /x /auto C:\\out", false, false, "default"},
      {"fewer than four characters", " /aut", false, false, "default"},
      {"a folder right after AUTO is upper-cased with it", " /autoc:\\out", false, true,
       dir.path() + "\\C\x1a\\OUT"},
      {"a longer word that begins with AUTO", " -automatic", false, true, dir.path() + "\\MATIC"},
      {"no switch at all", " auto c:\\x", false, false, "default"},
      {"a capitalised -Info finds no keyword", " -Info", false, false, "default"},
  };
  for (const Case& c : cases) {
    std::string tail = c.tail;
    Unattended = c.unattendedBefore;
    lstrcpyA(UnzipFolder, "default");
    ParseAutoOption(tail.data());
    EXPECT_EQ(Unattended, c.unattended) << c.what;
    EXPECT_EQ(UnzipFolder, c.folder) << c.what;
  }
}

namespace {
// The folder the tail gives, or "refused: TEXT" with the box's text when it ends the start-up.
std::string FolderOf(const std::string& given) {
  std::string tail = given;
  lstrcpyA(UnzipFolder, "default");
  ResetHostBoxes();
  AbortTarget target;
  PushAbortTarget(&target);
  if (__builtin_setjmp(target.jumpBuffer)) {
    if (AbortPoint.code != kAbortFailed || RecordedBoxes().size() != 1) return "refused without its box";
    return "refused: " + RecordedBoxes()[0].text;
  }
  ParseAutoOption(tail.data());
  PopAbortTarget(&target);
  return UnzipFolder;
}
}  // namespace

TEST(Options, ARelativeFolderIsTheCallersCurrentFolder) {
  LoadCatalogForTests();
  TempDir dir;
  ScopedCurrentDirectory caller(dir.path());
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
  const std::string refused = "refused: Error in folder name specfied on the command line.";
  const std::string longest = "C:\\" + std::string(257, 'x');
  EXPECT_EQ(FolderOf(" /auto " + longest), longest);
  EXPECT_EQ(FolderOf(" /auto " + longest + "x"), refused);
  EXPECT_EQ(FolderOf(" /auto \"C:\\" + std::string(252, 'x') + "\\application\" /x"), refused);

  // Relative, it is the joined folder that must fit.
  TempDir dir;
  ScopedCurrentDirectory caller(dir.path());
  const size_t room = 260 - dir.path().size() - 1;
  EXPECT_EQ(FolderOf(" /auto " + std::string(room, 'y')), dir.path() + "\\" + std::string(room, 'y'));
  EXPECT_EQ(FolderOf(" /auto " + std::string(room + 1, 'y')), refused);
}
