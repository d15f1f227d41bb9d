// A failed run takes back the folders of the unzip folder's path that it made and left
// empty, and nothing else: not a folder that stood before, not one that holds a file.
#include "extract/made_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/startup_state.h"
#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
TestEntry Damaged(const std::string& name) {
  TestEntry entry = MakeEntry(name, "data");
  entry.crc = 1;
  return entry;
}
}  // namespace

TEST_F(ExtractionTest, AFailedRunTakesBackOnlyTheEmptyFoldersItMade) {
  struct Case {
    const char* what;
    const char* folder;
    std::vector<std::string> before;  // folders below C: that stand before the run
    std::vector<TestEntry> entries;
    std::vector<std::string> after;
  } cases[] = {
      {"two new folders", "C:\\keep\\new\\deep", {"keep"}, {Damaged("a.txt")}, {"keep/"}},
      {"a separator at the end", "C:\\keep\\new\\", {"keep"}, {Damaged("a.txt")}, {"keep/"}},
      {"a folder that stood before stays, empty",
       "C:\\keep\\old",
       {"keep/old"},
       {Damaged("a.txt")},
       {"keep/", "keep/old/"}},
      {"a file written before the failure keeps its folders",
       "C:\\keep\\new",
       {"keep"},
       {MakeEntry("first.txt", "1"), Damaged("a.txt")},
       {"keep/", "keep/new/", "keep/new/first.txt"}},
      {"a folder on the drive's root", "C:\\top", {}, {Damaged("a.txt")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC(""));
    std::filesystem::create_directories(OnDriveC(""));
    for (const std::string& folder : c.before) std::filesystem::create_directories(OnDriveC(folder));
    lstrcpyA(UnzipFolder, c.folder);
    NoteUnzipFolderBeforeRun();
    RunSetup setup;
    setup.unzipFolder = c.folder;
    RunResult run = Run(MakeZip(c.entries), setup);
    EXPECT_EQ(run.code, 2);
    lstrcpyA(UnzipFolder, c.folder);
    RemoveEmptyFoldersMadeByRun();
    EXPECT_EQ(TreeOfC(), c.after);
  }
}

TEST_F(ExtractionTest, NothingIsTakenBackWithoutANoteOfTheRun) {
  std::filesystem::create_directories(OnDriveC("a/b"));
  lstrcpyA(UnzipFolder, "C:\\a\\b");
  MadeFolders = MadeFoldersRecord();
  RemoveEmptyFoldersMadeByRun();
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"a/", "a/b/"}));
}
