// The start-up check of the whole file: a built self-extractor passes, and one changed
// byte anywhere fails it, in the stub, in the archive or in the last, odd byte; a file
// never sealed passes; the progress counts every block of the file.
#include "image/whole_file_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "builder/pe/pe_checksum.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
std::vector<DWORD> Progress;

void RecordProgress(DWORD blocks) { Progress.push_back(blocks); }

// A self-extractor of two entries, one of 200 KB of stored noise: four blocks and more.
std::vector<uint8_t> BuiltFile() {
  std::mt19937 random(7);
  std::string noise(200000, 0);
  for (char& c : noise) c = static_cast<char>(random());
  TestEntry stored = MakeEntry("noise.bin", noise);
  stored.method = 0;
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize), out;
  std::string error;
  EXPECT_TRUE(BuildSelfExtractor(stub, MakeZip({MakeEntry("a.txt", "text"), stored}), SfxOptions(), &out, &error))
      << error;
  return out;
}

bool Holds(const std::vector<uint8_t>& file) {
  TempDir dir;
  WriteBytes(dir.File("x.exe"), file);
  HFILE handle = _lopen(dir.File("x.exe").c_str(), OF_READ);
  EXPECT_NE(handle, HFILE_ERROR);
  Progress.clear();
  bool holds = WholeFileChecksumHolds(handle, RecordProgress);
  _lclose(handle);
  return holds;
}
}  // namespace

TEST(WholeFileCheck, OneChangedByteAnywhereIsFound) {
  const std::vector<uint8_t> built = BuiltFile();
  ASSERT_GT(built.size(), 200000u);
  EXPECT_TRUE(Holds(built));
  const size_t block = size_t{1} << kWholeFileBlockShift;
  EXPECT_EQ(Progress.back(), (built.size() + block - 1) / block);
  EXPECT_GE(Progress.size(), 4u);
  for (size_t i = 0; i < Progress.size(); ++i) EXPECT_EQ(Progress[i], i + 1);

  const struct {
    const char* where;
    size_t at;
  } places[] = {
      {"the DOS header", 2},
      {"the stub's code", 0x400},
      {"the first block's last byte", 0xFFFF},
      {"the archive's middle", built.size() / 2},
      {"the last byte", built.size() - 1},
  };
  for (const auto& place : places) {
    std::vector<uint8_t> changed = built;
    changed[place.at] ^= 0x01;
    EXPECT_FALSE(Holds(changed)) << place.where;
  }
  // Two bytes of one word swapped keep the plain byte sum, not the sum of words.
  const size_t word = built.size() / 2 & ~size_t{1};
  std::vector<uint8_t> swapped = built;
  std::swap(swapped[word], swapped[word + 1]);
  ASSERT_NE(swapped, built);
  EXPECT_FALSE(Holds(swapped));
  // Cut short, or longer by a zero byte.
  EXPECT_FALSE(Holds(std::vector<uint8_t>(built.begin(), built.end() - 2)));
  std::vector<uint8_t> longer = built;
  longer.push_back(0);
  EXPECT_FALSE(Holds(longer));
}

TEST(WholeFileCheck, AnOddLengthSealedAgainHoldsAndItsLastByteCounts) {
  std::vector<uint8_t> odd = BuiltFile();
  odd.push_back(0x5A);
  std::string error;
  ASSERT_TRUE(SealPeChecksum(&odd, &error)) << error;
  EXPECT_TRUE(Holds(odd));
  odd.back() = 0x5B;
  EXPECT_FALSE(Holds(odd));
}

TEST(WholeFileCheck, AFileNeverSealedPassesAndOneWithoutHeadersFails) {
  std::vector<uint8_t> unsealed = BuiltFile();
  size_t field = 0;
  ASSERT_TRUE(FindPeChecksumField(unsealed, &field));
  for (int i = 0; i < 4; ++i) unsealed[field + i] = 0;
  unsealed[unsealed.size() / 2] ^= 0xFF;
  EXPECT_TRUE(Holds(unsealed));

  std::vector<uint8_t> noHeaders = BuiltFile();
  noHeaders[60] = 0xF0;  // e_lfanew far past the first block
  noHeaders[61] = 0xFF;
  EXPECT_FALSE(Holds(noHeaders));
  EXPECT_FALSE(Holds({'M', 'Z'}));
}
