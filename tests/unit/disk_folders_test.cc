// The disk folders of a spanned set: a folder left from an earlier build is used again,
// a disk folder that is a symbolic link is refused with its path and nothing is written
// where it points.
#include "builder/sfx/disk_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "unit/test_files.h"

TEST(DiskFolders, ALinkAsADiskFolderIsRefused) {
  SpannedSet set;
  set.program = {'P'};
  set.segments = {{'1'}, {'2'}, {'3'}};
  const struct {
    const char* what;
    const char* disk;    // made before the set is written, in the output's folder
    const char* target;  // where it links to, below the temporary folder; "" a plain folder
  } cases[] = {
      {"disk2 links to a folder", "disk2", "elsewhere"},
      {"disk1 links to a folder", "disk1", "elsewhere"},
      {"disk3 links to nothing", "disk3", "elsewhere/gone"},
      {"disk2 is a folder from an earlier build", "disk2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir.File("set"));
    std::filesystem::create_directories(dir.File("elsewhere"));
    const std::string disk = dir.File("set/") + c.disk;
    if (c.target[0])
      ASSERT_EQ(symlink(dir.File(c.target).c_str(), disk.c_str()), 0);
    else
      std::filesystem::create_directory(disk);
    std::string listing, error;
    WrittenFiles files;
    bool written = WriteDiskFolders(set, dir.File("set/SETUP.EXE"), false, &files, &listing, &error);
    files.Keep();
    if (!c.target[0]) {
      EXPECT_TRUE(written) << error;
      EXPECT_EQ(ReadBytes(disk + "/SETUP.ZIP"), std::vector<uint8_t>{'2'});
      continue;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "the disk folder " + disk + " is a symbolic link; remove it or choose another output folder");
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("elsewhere")));
  }
}
