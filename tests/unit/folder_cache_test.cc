// The folder an extraction run keeps: it and the folders above it are known, nothing
// else; and each run looks at the folders afresh.
#include "extract/folder_cache.h"

#include <gtest/gtest.h>
#include <string.h>

#include <filesystem>

#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

TEST(FolderCache, TheFolderKeptAndTheFoldersAboveIt) {
  const char kept[] = "C:\\OUT\\a\\b";
  RememberFolder(kept, static_cast<int>(strlen(kept)));
  struct Case {
    const char* path;
    bool known;
  } cases[] = {
      {"C:\\OUT\\a\\b", true}, {"C:\\OUT\\a", true},       {"C:\\OUT", true},  {"C:", true},
      {"C:\\OUT\\a\\bc", false}, {"C:\\OUT\\a\\b\\c", false}, {"C:\\OU", false}, {"C:\\out\\a", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsKnownFolder(c.path), c.known) << c.path;
  ForgetFolders();
  EXPECT_FALSE(IsKnownFolder("C:\\OUT"));
}

// Folders made in one run and removed before the next are made again; a folder whose
// name begins like the one kept ("ab" kept, "a" wanted) is not taken for it.
TEST_F(ExtractionTest, FoldersAreLookedForInEveryRunAndByWholeNames) {
  std::vector<uint8_t> zip = MakeZip({MakeEntry("ab/1.txt", "one"), MakeEntry("a/2.txt", "two"),
                                      MakeEntry("ab/c/3.txt", "three"), MakeEntry("ab/4.txt", "four")});
  RunSetup setup;
  setup.overwriteAll = true;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunResult result = Run(zip, setup);
    EXPECT_EQ(result.code, 0) << result.error;
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/a/", "OUT/a/2.txt", "OUT/ab/", "OUT/ab/1.txt",
                                                   "OUT/ab/4.txt", "OUT/ab/c/", "OUT/ab/c/3.txt"}));
  }
}
