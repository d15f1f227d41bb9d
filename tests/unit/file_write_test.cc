// The builder's whole-file writes: a write cut short, or one that cannot start, reports
// failure and leaves the file that was there as it was; a whole write replaces it with
// an executable file.
#include "builder/file_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "unit/test_files.h"

namespace {
// Holds the process's file size limit at `bytes` while it lives: a write that would pass
// it writes what fits and then fails with EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    previous_ = signal(SIGXFSZ, SIG_IGN);
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  bool set() const { return set_; }

 private:
  rlimit saved_;
  void (*previous_)(int);
  bool set_;
};
}  // namespace

TEST(FileWrite, AWriteCutShortFailsAndKeepsTheOldFile) {
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  std::vector<uint8_t> bytes(64 << 10);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const struct {
    const char* what;
    const char* name;  // in a fresh folder that holds "out.exe" with the old bytes
    rlim_t limit;      // the file size limit during the write; 0: none
    bool written;
  } cases[] = {
      {"the whole file", "out.exe", 0, true},
      {"exactly up to the file size limit", "out.exe", 64 << 10, true},
      {"cut short by the file size limit", "out.exe", 4 << 10, false},
      {"into a folder that does not exist", "missing/out.exe", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.File("out.exe"), old);
    bool written;
    if (c.limit != 0) {
      FileSizeLimit limit(c.limit);
      ASSERT_TRUE(limit.set());
      written = WriteWholeFile(dir.File(c.name), bytes);
    } else {
      written = WriteWholeFile(dir.File(c.name), bytes);
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(ReadBytes(dir.File("out.exe")), c.written ? bytes : old);
    struct stat info;
    ASSERT_EQ(stat(dir.File("out.exe").c_str(), &info), 0);
    if (c.written) {
      EXPECT_EQ(info.st_mode & 0777, 0755u);
    }
  }
}
