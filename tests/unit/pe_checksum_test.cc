// The PE checksum: the values the MinGW linker wrote into the test programs, the old
// field not counting, every built file (a spanned set's program too) carrying its
// checksum, verify refusing a wrong one, and the image checksum from offset 0 not
// chasing it.
#include "builder/pe/pe_checksum.h"

#include <gtest/gtest.h>

#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/span_writer.h"
#include "builder/sfx/stored_catalog.h"
#include "builder/sfx/stub_image.h"
#include "builder/sfx/verify_image.h"
#include "format/le_fields.h"
#include "unit/pe_fixture.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
const size_t kCheckSumInOptionalHeader = 64;

uint32_t StoredChecksum(const std::vector<uint8_t>& file) { return PeField(file, kCheckSumInOptionalHeader); }

std::vector<uint8_t> Stub() { return std::vector<uint8_t>(StubImage, StubImage + StubImageSize); }

std::vector<uint8_t> SmallArchive() {
  return MakeZip({MakeEntry("readme.txt", "the release notes\n", 0), MakeEntry("data.bin", std::string(5000, 'x'))});
}
}  // namespace

TEST(PeChecksum, MatchesWhatTheLinkerWrote) {
  for (const std::vector<uint8_t>& program : {FixtureProgram(), BareFixtureProgram()}) {
    size_t field = 0;
    ASSERT_TRUE(FindPeChecksumField(program, &field));
    ASSERT_NE(StoredChecksum(program), 0u) << "the linker writes a checksum";
    EXPECT_EQ(ComputePeChecksum(program, field), StoredChecksum(program));
  }
}

TEST(PeChecksum, TheFieldItselfDoesNotCountAndAnOddByteDoes) {
  std::vector<uint8_t> program = FixtureProgram();
  size_t field = 0;
  ASSERT_TRUE(FindPeChecksumField(program, &field));
  const uint32_t right = StoredChecksum(program);
  for (uint32_t old : {0u, 0xFFFFFFFFu, 0x0000FFFFu, 0x12345678u}) {
    Write32(&program[field], old);
    EXPECT_EQ(ComputePeChecksum(program, field), right) << std::hex << old;
  }
  // A byte past the even length counts as a word with a zero high byte: 0x07 and 1 byte more.
  program.push_back(0x07);
  EXPECT_EQ(ComputePeChecksum(program, field), right + 7 + 1);
}

TEST(PeChecksum, EveryBuiltFileCarriesItsOwn) {
  for (bool fromStart : {false, true}) {
    SfxOptions options;
    options.checksumFromStart = fromStart;
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(BuildSelfExtractor(Stub(), SmallArchive(), options, &out, &error)) << error;
    size_t field = 0;
    ASSERT_TRUE(FindPeChecksumField(out, &field));
    EXPECT_NE(StoredChecksum(out), 0u);
    EXPECT_EQ(StoredChecksum(out), ComputePeChecksum(out, field));

    // Both checksums hold at once: the image checksum counts the PE checksum as zero.
    TempDir dir;
    WriteBytes(dir.File("built.exe"), out);
    std::string report;
    EXPECT_TRUE(VerifySelfExtractor(dir.File("built.exe"), &report)) << report;
  }
}

TEST(PeChecksum, ASpannedSetsProgramCarriesItsOwn) {
  for (bool exeNames : {false, true}) {
    SpanOptions span;
    span.diskSize = StubImageSize + StoredCatalogBytes().size() + 11136;  // the program and some data on disk 1
    span.exeNames = exeNames;  // disk 1's segment inside the program, or beside it
    SpannedSet set;
    std::string error;
    ASSERT_TRUE(BuildSpannedSet(Stub(), SmallArchive(), SfxOptions(), span, &set, &error)) << error;
    size_t field = 0;
    ASSERT_TRUE(FindPeChecksumField(set.program, &field));
    EXPECT_NE(StoredChecksum(set.program), 0u);
    EXPECT_EQ(StoredChecksum(set.program), ComputePeChecksum(set.program, field)) << exeNames;
  }
}

// verify reads only the head of a file for its header: the checksum is still taken over
// the whole file, of an odd length too, and a change past the head is found.
TEST(PeChecksum, VerifySumsFilesLargerThanTheHeadItReads) {
  std::string noise(700001, '\0');
  uint32_t state = 12345;
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
  std::vector<uint8_t> out;
  std::string error, report;
  ASSERT_TRUE(BuildSelfExtractor(Stub(), MakeZip({MakeEntry("noise.bin", noise, 0)}), SfxOptions(), &out, &error))
      << error;
  ASSERT_GT(out.size(), 600000u);
  TempDir dir;
  WriteBytes(dir.File("large.exe"), out);
  EXPECT_TRUE(VerifySelfExtractor(dir.File("large.exe"), &report)) << report;

  size_t field = 0;
  ASSERT_TRUE(FindPeChecksumField(out, &field));
  std::vector<uint8_t> wrong = out;
  Write32(&wrong[field], StoredChecksum(out) ^ 0x100);
  WriteBytes(dir.File("wrong.exe"), wrong);
  EXPECT_FALSE(VerifySelfExtractor(dir.File("wrong.exe"), &report));
  EXPECT_NE(report.find("the PE checksum is 0x"), std::string::npos) << report;
}

TEST(PeChecksum, VerifyRefusesAWrongOneAndTakesNoneOrAnOldFilesStaleOne) {
  std::vector<uint8_t> out;
  std::string error, report;
  ASSERT_TRUE(BuildSelfExtractor(Stub(), SmallArchive(), SfxOptions(), &out, &error)) << error;
  size_t field = 0;
  ASSERT_TRUE(FindPeChecksumField(out, &field));
  TempDir dir;

  std::vector<uint8_t> wrong = out;
  Write32(&wrong[field], StoredChecksum(out) + 1);
  WriteBytes(dir.File("wrong.exe"), wrong);
  EXPECT_FALSE(VerifySelfExtractor(dir.File("wrong.exe"), &report));
  EXPECT_NE(report.find("the PE checksum is 0x"), std::string::npos) << report;

  std::vector<uint8_t> none = out;
  Write32(&none[field], 0);
  WriteBytes(dir.File("none.exe"), none);
  EXPECT_TRUE(VerifySelfExtractor(dir.File("none.exe"), &report)) << report;

  // As files from builders before resources and PE checksums have it: no resource
  // directory and the linker's checksum, stale since the stamp. They pass as before.
  std::vector<uint8_t> old = wrong;
  const size_t resourceDirectory = field - kCheckSumInOptionalHeader + 96 + 8 * 2;
  Write32(&old[resourceDirectory], 0);
  Write32(&old[resourceDirectory + 4], 0);
  WriteBytes(dir.File("old.exe"), old);
  EXPECT_TRUE(VerifySelfExtractor(dir.File("old.exe"), &report)) << report;
}

TEST(PeChecksum, TheEmbeddedStubCarriesItsOwn) {
  const std::vector<uint8_t> stub = Stub();
  size_t field = 0;
  ASSERT_TRUE(FindPeChecksumField(stub, &field));
  EXPECT_EQ(StoredChecksum(stub), ComputePeChecksum(stub, field));
}
