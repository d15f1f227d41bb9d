// The archive's block against the file itself: every read and seek of the walk answers
// as _lread and _llseek answer on a second handle of the same file, wherever the block's
// edges fall, and the directory's reads at an offset give the file's bytes and leave the
// walk where it was.
#include "extract/archive_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "control/startup_state.h"
#include "platform/win32.h"
#include "unit/decode_harness.h"
#include "unit/test_files.h"

namespace {
const size_t kFileSize = 300000;

class TwoHandles {
 public:
  explicit TwoHandles(const std::vector<uint8_t>& bytes) {
    PrepareDecoder();
    WriteBytes(dir_.File("archive.zip"), bytes);
    ArchiveFile = _lopen(dir_.File("archive.zip").c_str(), OF_READ);
    direct = _lopen(dir_.File("archive.zip").c_str(), OF_READ);
    SeekArchive(0);
  }
  ~TwoHandles() {
    _lclose(ArchiveFile);
    _lclose(direct);
    ArchiveFile = 0;
  }
  HFILE direct;

 private:
  TempDir dir_;
};

// A step of the walk, done through the block and on the second handle.
enum Step { kRead, kSkip, kLongSkip, kWhere, kToOffset, kToEnd, kDirectoryRead };
}  // namespace

TEST(ArchiveBlock, ReadsAndSeeksAnswerAsTheFileWould) {
  std::vector<uint8_t> bytes = RandomBytes(kFileSize, 21);
  TwoHandles files(bytes);
  std::mt19937 random(7);
  // Reads of up to 2048 bytes make the block carry what it holds into the next one at
  // every possible count; skips stay inside the block or leave it; the ends of the file
  // are met by reads and seeks alike.
  const Step steps[] = {kRead, kRead, kRead, kRead, kSkip, kLongSkip, kWhere, kToOffset, kToEnd, kDirectoryRead};
  uint32_t directoryAt = 200000;
  for (int i = 0; i < 20000; ++i) {
    Step step = steps[random() % (sizeof steps / sizeof *steps)];
    SCOPED_TRACE("step " + std::to_string(i) + " kind " + std::to_string(step));
    if (step == kRead) {
      UINT count = random() % 2049;
      std::vector<uint8_t> ours(count + 1), theirs(count + 1);
      UINT got = ReadArchive(ours.data(), count);
      ASSERT_EQ(got, _lread(files.direct, theirs.data(), count));
      ASSERT_EQ(ours, theirs);
    } else if (step == kSkip || step == kLongSkip) {
      LONG offset = static_cast<LONG>(step == kSkip ? random() % 3000 : random() % 150000);
      SkipArchive(static_cast<uint64_t>(offset));
      ASSERT_EQ(static_cast<LONG>(ArchivePosition()), _llseek(files.direct, offset, FILE_CURRENT));
    } else if (step == kWhere) {
      ASSERT_EQ(static_cast<LONG>(ArchivePosition()), _llseek(files.direct, 0, FILE_CURRENT));
    } else if (step == kToOffset) {
      LONG offset = static_cast<LONG>(random() % (kFileSize + 100));
      ASSERT_TRUE(SeekArchive(static_cast<uint64_t>(offset)));
      ASSERT_EQ(static_cast<LONG>(ArchivePosition()), _llseek(files.direct, offset, FILE_BEGIN));
    } else if (step == kToEnd) {
      if (random() % 4) continue;  // rarely: the walk stands at the end for a while then
      ASSERT_EQ(static_cast<LONG>(SeekArchiveEnd()), _llseek(files.direct, 0, FILE_END));
    } else {
      // The directory is read record after record, now and then from elsewhere.
      if (random() % 20 == 0) directoryAt = random() % (kFileSize + 10);
      UINT length = random() % 300;
      std::vector<uint8_t> record(length);
      bool inFile = length == 0 || directoryAt + length <= kFileSize;  // as a seek there and a read
      ASSERT_EQ(ReadArchiveAt(directoryAt, record.data(), length), inFile);
      if (inFile) {
        ASSERT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + directoryAt));
      }
      directoryAt += length;
    }
  }
}

// Reads that end just before, at and just after the end of what the directory's block
// holds: a full block, and one that the end of the file cuts short.
TEST(ArchiveBlock, DirectoryReadsAtTheEdgeOfItsBlock) {
  std::vector<uint8_t> bytes = RandomBytes(kFileSize, 22);
  TwoHandles files(bytes);
  for (uint32_t anchor : {1000u, static_cast<uint32_t>(kFileSize) - 20000}) {
    uint32_t blockEnd = std::min<uint32_t>(anchor + kDirectoryBlock, kFileSize);
    for (uint32_t back = 1; back <= 40; ++back) {
      for (uint32_t length : {back - 1, back, back + 1}) {
        SCOPED_TRACE(std::to_string(anchor) + ": " + std::to_string(length) + " bytes from " + std::to_string(back) +
                     " before the edge");
        ForgetDirectoryBlock();
        uint8_t first = 0;
        ASSERT_TRUE(ReadArchiveAt(anchor, &first, 1));  // the block starts here
        std::vector<uint8_t> record(length);
        uint32_t at = blockEnd - back;
        bool inFile = at + length <= kFileSize;
        ASSERT_EQ(ReadArchiveAt(at, record.data(), length), inFile);
        if (inFile) {
          ASSERT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + at));
        }
        ASSERT_EQ(ArchivePosition(), 0u);  // the walk stays where it was
      }
    }
  }
}
