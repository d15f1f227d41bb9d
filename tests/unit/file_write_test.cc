// The builder's whole-file writes: a write cut short, or one that cannot start or finish,
// reports failure and leaves the file that was there as it was and no temporary file; a
// whole write replaces it with an executable file; links and parallel writers are safe.
#include "builder/base/file_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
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

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> Pattern(size_t size, uint8_t step) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * step);
  return bytes;
}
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
    const char* reason;  // the system's reason in the message when not written
  } cases[] = {
      {"the whole file", "out.exe", 0, true, ""},
      {"exactly up to the file size limit", "out.exe", 64 << 10, true, ""},
      {"cut short by the file size limit", "out.exe", 4 << 10, false, "File too large"},
      {"into a folder that does not exist", "missing/out.exe", 0, false, "No such file or directory"},
      {"over a folder that holds a file", "taken", 0, false, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.File("out.exe"), old);
    std::filesystem::create_directory(dir.File("taken"));
    WriteBytes(dir.File("taken/file"), old);
    bool written;
    std::string error;
    if (c.limit != 0) {
      FileSizeLimit limit(c.limit);
      ASSERT_TRUE(limit.set());
      written = WriteWholeFile(dir.File(c.name), bytes, &error);
    } else {
      written = WriteWholeFile(dir.File(c.name), bytes, &error);
    }
    EXPECT_EQ(written, c.written);
    if (!c.written) {
      EXPECT_EQ(error, "cannot write " + dir.File(c.name) + ": " + c.reason);
    }
    EXPECT_EQ(ReadBytes(dir.File("out.exe")), c.written ? bytes : old);
    struct stat info;
    ASSERT_EQ(stat(dir.File("out.exe").c_str(), &info), 0);
    if (c.written) {
      EXPECT_EQ(info.st_mode & 0777, 0755u);
    }
    // No temporary file is left behind, whichever step failed.
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"out.exe", "taken"}));
  }
}

// The temporary file is made under a name of its own: a symbolic link planted at a name
// the writer might use is neither followed nor replaced.
TEST(FileWrite, APlantedLinkIsNotFollowed) {
  TempDir dir;
  const std::vector<uint8_t> victim = {'v', 'i', 'c', 't', 'i', 'm'};
  WriteBytes(dir.File("victim"), victim);
  ASSERT_EQ(chmod(dir.File("victim").c_str(), 0600), 0);
  ASSERT_EQ(symlink(dir.File("victim").c_str(), dir.File("out.exe.tmp").c_str()), 0);
  const std::vector<uint8_t> bytes = Pattern(5000, 3);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(dir.File("out.exe"), bytes, &error)) << error;
  EXPECT_EQ(ReadBytes(dir.File("out.exe")), bytes);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.File("out.exe"))));
  EXPECT_EQ(ReadBytes(dir.File("victim")), victim);
  struct stat info;
  ASSERT_EQ(stat(dir.File("victim").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::read_symlink(dir.File("out.exe.tmp")), dir.File("victim"));
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"out.exe", "out.exe.tmp", "victim"}));
}

// Two builds writing into one folder at once, even to the same name, never share a
// temporary file: each write succeeds and the output is one of them whole.
TEST(FileWrite, ParallelWritesDoNotCollide) {
  TempDir dir;
  const std::vector<uint8_t> first = Pattern(256 << 10, 1), second = Pattern(200 << 10, 5);
  const int kRounds = 40;
  int failures[2] = {0, 0};
  auto writer = [&](int which) {
    std::string error;
    for (int round = 0; round < kRounds; ++round)
      if (!WriteWholeFile(dir.File("out.exe"), which == 0 ? first : second, &error)) ++failures[which];
  };
  std::thread one(writer, 0), two(writer, 1);
  one.join();
  two.join();
  EXPECT_EQ(failures[0], 0);
  EXPECT_EQ(failures[1], 0);
  std::vector<uint8_t> result = ReadBytes(dir.File("out.exe"));
  EXPECT_TRUE(result == first || result == second);
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"out.exe"});
}

// A whole file is read, an empty one too; one that cannot be read is named with the
// system's reason.
TEST(FileWrite, ReadsWholeFilesOrSaysWhy) {
  TempDir dir;
  const std::vector<uint8_t> bytes = Pattern(300000, 11);
  WriteBytes(dir.File("file"), bytes);
  WriteBytes(dir.File("empty"), {});
  std::filesystem::create_directory(dir.File("folder"));
  const struct {
    const char* name;
    std::vector<uint8_t> content;
    const char* reason;  // "" when it is read
  } cases[] = {
      {"file", bytes, ""},
      {"empty", {}, ""},
      {"missing", {}, "No such file or directory"},
      {"folder", {}, "not a regular file (tarvex-sfx reads no folders, FIFOs or devices)"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> read;
    std::string error;
    bool done = ReadWholeFile(dir.File(c.name), &read, &error);
    EXPECT_EQ(done, !c.reason[0]) << c.name;
    EXPECT_EQ(read, c.content) << c.name;
    if (c.reason[0]) {
      EXPECT_EQ(error, "cannot read " + dir.File(c.name) + ": " + c.reason);
    }
  }
}
