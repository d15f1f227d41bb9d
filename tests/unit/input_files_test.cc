// What the commands read is a regular file within its limit: a FIFO, a device or a folder
// given as the options file, the icon, the input or the file to check is refused with a
// clear message (a FIFO without waiting for a writer), and so is an options file or an
// icon file larger than the limit --help states. Each run is bounded by an alarm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "unit/builder_line.h"
#include "unit/exit_guard.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
void MakeSparseFile(const std::string& path, off_t size) {
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);
  close(fd);
}
}  // namespace

TEST(InputFilesDeathTest, OnlyRegularFilesWithinTheirLimitsAreRead) {
  TempDir dir;
  WriteBytes(dir.File("in.zip"), MakeZip({MakeEntry("a.txt", "a")}));
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  MakeSparseFile(dir.File("big.opts"), 2 << 20);
  MakeSparseFile(dir.File("big.ico"), 5 << 20);
  const std::string in = dir.File("in.zip"), out = dir.File("out.exe"), fifo = dir.File("fifo");
  const std::string notRegular = ": not a regular file \\(tarvex-sfx reads no folders, FIFOs or devices\\)";
  const struct {
    const char* what;
    std::vector<std::string> words;
    std::string message;  // a regular expression for stderr
  } cases[] = {
      {"a FIFO as options file", {"build", "--options-file", fifo, "-o", out, in}, "cannot read " + fifo + notRegular},
      {"a device as options file", {"build", "--options-file=/dev/zero", "-o", out, in},
       "cannot read /dev/zero" + notRegular},
      {"a large options file", {"build", "--options-file", dir.File("big.opts"), "-o", out, in},
       dir.File("big.opts") + ": the options file is 2097152 bytes; at most 1048576 are taken"},
      {"a FIFO as icon", {"build", "--icon", fifo, "-o", out, in}, "cannot read " + fifo + notRegular},
      {"a device as icon", {"build", "--icon", "/dev/zero", "-o", out, in}, "cannot read /dev/zero" + notRegular},
      {"a large icon", {"build", "--icon", dir.File("big.ico"), "-o", out, in},
       dir.File("big.ico") + ": the icon file is 5242880 bytes; at most 4194304 are taken"},
      {"a FIFO as input", {"build", "-o", out, fifo}, "cannot read " + fifo + notRegular},
      {"a device as input", {"build", "-o", out, "/dev/zero"}, "cannot read /dev/zero" + notRegular},
      {"info on a FIFO", {"info", fifo}, "cannot read " + fifo + notRegular},
      {"info on a device", {"info", "/dev/zero"}, "cannot read /dev/zero" + notRegular},
      {"verify on a FIFO", {"verify", fifo}, "cannot read " + fifo + notRegular},
      {"verify on a folder", {"verify", dir.path()}, "cannot read " + dir.path() + notRegular},
      {"extract from a FIFO", {"extract", fifo, "-d", dir.File("x")}, "cannot read " + fifo + notRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          AllowProcessExit();
          alarm(60);  // a read that waits is ended by SIGALRM, which fails the case
          exit(RunBuilderLine(c.words));
        },
        ::testing::ExitedWithCode(1), "tarvex-sfx: " + c.message + "\n");
    EXPECT_FALSE(access(out.c_str(), F_OK) == 0);
  }
}
