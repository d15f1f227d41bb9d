// Zip64 archives through the whole extraction run: sizes and offsets in Zip64 extra
// fields, the Zip64 end record and locator, 64-bit skips and output past 4 GiB, and every
// malformed Zip64 structure ending the run as damage before anything is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "extract/archive_input.h"
#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
const char kDamaged[] =
    "Zip file is damaged, truncated, or has been changed since it was created.   If you downloaded this file, try "
    "downloading again.";
const uint64_t k4GiB = uint64_t{1} << 32;

void ExpectDamaged(const RunResult& run) {
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.error, kDamaged);
}

// Folders at most: no file of any entry came out.
bool NoFiles(const std::vector<std::string>& tree) {
  for (const std::string& path : tree)
    if (path.back() != '/') return false;
  return true;
}

std::vector<uint8_t> Le(uint64_t value, int bytes) {
  std::vector<uint8_t> out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return out;
}

// An extra field block: id, size, data.
std::vector<uint8_t> Block(uint16_t id, const std::vector<uint8_t>& data, int claimedSize = -1) {
  std::vector<uint8_t> out = Le(id, 2);
  std::vector<uint8_t> size = Le(claimedSize < 0 ? data.size() : static_cast<size_t>(claimedSize), 2);
  out.insert(out.end(), size.begin(), size.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> Sizes(uint64_t uncompressed, uint64_t compressed) {
  std::vector<uint8_t> out = Le(uncompressed, 8);
  std::vector<uint8_t> second = Le(compressed, 8);
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ExtractionTest, Zip64EntriesAndEndRecordsAreExtracted) {
  const std::string text(5000, 'z');
  struct Case {
    const char* what;
    bool offset, descriptor, endRecord;
  } cases[] = {
      {"sizes in the extra fields", false, false, false},
      {"the local header's place too", true, false, false},
      {"an 8-byte-size descriptor", false, true, false},
      {"the Zip64 end record and locator", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    TestEntry big = MakeEntry("big.txt", text);
    big.zip64 = true;
    big.zip64Offset = c.offset;
    big.descriptor = c.descriptor;
    big.flags = c.descriptor ? 8 : 0;
    big.extra = Block(0x5455, {1, 2, 3, 4, 5});  // another block after the Zip64 one
    TestArchiveOptions options;
    options.zip64End = c.endRecord;
    RunResult run = Run(MakeZip({MakeEntry("a.txt", "plain"), big, MakeEntry("c.txt", "after")}, options));
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_EQ(ReadOnC("OUT\\big.txt"), text);
    EXPECT_EQ(ReadOnC("OUT\\c.txt"), "after");
    EXPECT_EQ(run.bytesDone, 4096u);  // two whole batches of the 5,000 bytes
  }
}

// Each case is one malformed Zip64 structure in an archive whose first entry would be
// fine; the run ends as damaged before any file is created.
TEST_F(ExtractionTest, MalformedZip64StructuresAreDamage) {
  const std::string data = "zip64 data";
  const uint32_t k64 = 0xFFFFFFFF;
  auto marked = [&](std::vector<uint8_t> localExtra, std::vector<uint8_t> centralExtra) {
    TestEntry entry = MakeEntry("a.txt", data, 0);
    entry.compressedSize = entry.uncompressedSize = k64;
    entry.localExtra = localExtra;
    entry.extra = centralExtra;
    return entry;
  };
  const std::vector<uint8_t> good = Block(1, Sizes(data.size(), data.size()));
  struct Case {
    const char* what;
    TestEntry entry;
    TestArchiveOptions options;
  } cases[] = {
      {"markers without a Zip64 block", marked({}, good), {}},
      {"a Zip64 block too short for both sizes", marked(Block(1, Le(data.size(), 8)), good), {}},
      {"two Zip64 blocks", marked(Joined(good, good), good), {}},
      {"a block that claims more than the field holds", marked(Block(1, Sizes(10, 10), 40), good), {}},
      {"sizes the directory does not record", marked(Block(1, Sizes(11, 10)), good), {}},
      {"a directory record without its Zip64 block", marked(good, {}), {}},
      {"a directory record with a short one", marked(good, Block(1, Le(data.size(), 8))), {}},
      {"a directory record with two", marked(good, Joined(good, good)), {}},
  };
  TestArchiveOptions zip64End;
  zip64End.zip64End = true;
  for (Case& c : cases) c.options = zip64End;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    ExpectDamaged(Run(MakeZip({c.entry}, c.options)));
    EXPECT_TRUE(NoFiles(TreeOfC()));
  }
}

TEST_F(ExtractionTest, Zip64EndRecordsThatDisagreeOrPointAwayAreDamage) {
  const std::vector<TestEntry> entries = {MakeEntry("a.txt", "one"), MakeEntry("b.txt", "two")};
  TestArchiveOptions fine;
  fine.zip64End = true;
  const size_t size = MakeZip(entries, fine).size();
  const size_t locator = size - 22 - 20;
  struct Case {
    const char* what;
    std::optional<uint64_t> zip64Count;
    std::optional<uint16_t> endCount;
    std::optional<uint64_t> locatorTarget;
  } cases[] = {
      {"a Zip64 count one more than the end record's", 3, 2, std::nullopt},
      {"an end record count that is not the marker and differs", std::nullopt, 1, std::nullopt},
      {"a locator pointing past the file", std::nullopt, std::nullopt, uint64_t{1} << 40},
      {"a locator pointing at itself", std::nullopt, std::nullopt, locator},
      {"a locator pointing at the end record", std::nullopt, std::nullopt, size - 22},
      {"a locator pointing into the directory", std::nullopt, std::nullopt, locator - 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    TestArchiveOptions options = fine;
    options.zip64Count = c.zip64Count;
    options.endCount = c.endCount;
    options.locatorTarget = c.locatorTarget;
    ExpectDamaged(Run(MakeZip(entries, options)));
    EXPECT_TRUE(NoFiles(TreeOfC()));
  }
  std::filesystem::remove_all(OnDriveC("OUT"));
  EXPECT_EQ(Run(MakeZip(entries, fine)).code, 0);
}

// A claimed compressed size far past the file ends in a short read of the entry's data,
// not in a read or allocation of that size; the entry's file does not stay.
TEST_F(ExtractionTest, Zip64SizesPastTheFileEndInAShortRead) {
  TestEntry entry = MakeEntry("a.txt", "short", 0);
  entry.compressedSize = entry.uncompressedSize = 0xFFFFFFFF;
  entry.extra = Block(1, Sizes(uint64_t{1} << 40, uint64_t{1} << 40));
  RunResult run = Run(MakeZip({entry}));
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.error, ReadErrorText(ArchivePath(), kReadSiteEntryData));
  EXPECT_TRUE(NoFiles(TreeOfC()));
}

// ---------------------------------------------------------------------------------------
// Past 4 GiB: an archive with an entry of 4.5 GiB of zeros, stored in a sparse file, and
// one whose single deflated entry gives 4.5 GiB. Both are made here and removed with the
// test's folder.

// Writes bytes at a file offset.
void PutAt(int file, uint64_t at, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(at)), static_cast<ssize_t>(bytes.size()));
}

std::vector<uint8_t> LocalHeader(const std::string& name, uint32_t crc, uint64_t size, bool zip64) {
  std::vector<uint8_t> h = Joined(Le(0x04034B50, 4), Le(45, 2));
  h = Joined(h, Le(0, 2));  // flags
  h = Joined(h, Le(0, 2));  // stored
  h = Joined(h, Le(0x6000, 2));
  h = Joined(h, Le(0x5A21, 2));
  h = Joined(h, Le(crc, 4));
  h = Joined(h, Le(zip64 ? 0xFFFFFFFF : size, 4));
  h = Joined(h, Le(zip64 ? 0xFFFFFFFF : size, 4));
  h = Joined(h, Le(name.size(), 2));
  h = Joined(h, Le(zip64 ? 20 : 0, 2));
  h.insert(h.end(), name.begin(), name.end());
  if (zip64) h = Joined(h, Block(1, Sizes(size, size)));
  return h;
}

std::vector<uint8_t> CentralRecord(const std::string& name, uint32_t crc, uint64_t size, uint64_t offset) {
  bool bigSize = size >= 0xFFFFFFFF, bigOffset = offset >= 0xFFFFFFFF;
  std::vector<uint8_t> values;
  if (bigSize) values = Sizes(size, size);
  if (bigOffset) values = Joined(values, Le(offset, 8));
  std::vector<uint8_t> extra = values.empty() ? std::vector<uint8_t>() : Block(1, values);
  std::vector<uint8_t> r = Joined(Le(0x02014B50, 4), Le(45, 2));
  r = Joined(r, Le(45, 2));
  r = Joined(r, Le(0, 2));
  r = Joined(r, Le(0, 2));
  r = Joined(r, Le(0x6000, 2));
  r = Joined(r, Le(0x5A21, 2));
  r = Joined(r, Le(crc, 4));
  r = Joined(r, Le(bigSize ? 0xFFFFFFFF : size, 4));
  r = Joined(r, Le(bigSize ? 0xFFFFFFFF : size, 4));
  r = Joined(r, Le(name.size(), 2));
  r = Joined(r, Le(extra.size(), 2));
  r = Joined(r, Le(0, 8));  // comment length, disk, internal and external attributes
  r = Joined(r, Le(0, 2));
  r = Joined(r, Le(bigOffset ? 0xFFFFFFFF : offset, 4));
  r.insert(r.end(), name.begin(), name.end());
  return Joined(r, extra);
}

std::vector<uint8_t> Zip64EndRecords(uint64_t at, uint64_t count, uint64_t directory, uint64_t directorySize) {
  std::vector<uint8_t> r = Joined(Le(0x06064B50, 4), Le(44, 8));
  r = Joined(r, Le(45, 2));
  r = Joined(r, Le(45, 2));
  r = Joined(r, Le(0, 8));
  r = Joined(r, Le(count, 8));
  r = Joined(r, Le(count, 8));
  r = Joined(r, Le(directorySize, 8));
  r = Joined(r, Le(directory, 8));
  r = Joined(r, Joined(Le(0x07064B50, 4), Le(0, 4)));
  r = Joined(r, Le(at, 8));
  r = Joined(r, Le(1, 4));
  r = Joined(r, Joined(Le(0x06054B50, 4), Le(0, 4)));
  r = Joined(r, Le(0xFFFF, 2));
  r = Joined(r, Le(0xFFFF, 2));
  r = Joined(r, Le(0xFFFFFFFF, 4));
  r = Joined(r, Le(0xFFFFFFFF, 4));
  return Joined(r, Le(0, 2));
}

// The first entry is kept (the overwrite question answered No), so the walk skips its
// 4.5 GiB and extracts the second, whose local header lies past 4 GiB, against a
// directory that lies there too.
TEST_F(ExtractionTest, EntriesAndTheDirectoryPast4GiBInTheFile) {
  const std::string path = dir_.File("sparse.zip");
  const uint64_t bigSize = k4GiB + k4GiB / 8;
  const std::string small = "after the big one";
  int file = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  std::vector<uint8_t> first = LocalHeader("big.bin", 0, bigSize, true);
  PutAt(file, 0, first);
  uint64_t second = first.size() + bigSize;
  std::vector<uint8_t> secondHeader = LocalHeader("small.txt", Crc32Of(small), small.size(), false);
  PutAt(file, second, Joined(secondHeader, std::vector<uint8_t>(small.begin(), small.end())));
  uint64_t directory = second + secondHeader.size() + small.size();
  std::vector<uint8_t> records =
      Joined(CentralRecord("big.bin", 0, bigSize, 0), CentralRecord("small.txt", Crc32Of(small), small.size(), second));
  PutAt(file, directory, Joined(records, Zip64EndRecords(directory + records.size(), 2, directory, records.size())));
  close(file);

  std::filesystem::create_directories(OnDriveC("OUT"));
  WriteBytes(OnDriveC("OUT/big.bin"), Joined({}, Le(7, 1)));
  RunSetup setup;
  setup.answers = {IDNO};
  RunResult run = RunFile(path, setup);
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(ReadOnC("OUT\\small.txt"), small);
  EXPECT_EQ(ReadOnC("OUT\\big.bin"), "\x07");
  std::filesystem::remove(path);
}

// One deflated entry of 4.5 GiB of zeros: its size, CRC and the run's byte count past
// 32 bits, the bar at its end; written to the dry run's sink, so no disk holds it.
TEST_F(ExtractionTest, AnEntryOf4Point5GiBIsDecodedWhole) {
  const uint64_t size = (k4GiB + k4GiB / 8) >> 20 << 20;
  TestEntry entry = MakeZerosEntry("zeros.bin", size);
  std::vector<uint8_t> zip = MakeZip({entry});
  RunSetup setup;
  setup.dryRun = true;
  setup.meterVisible = true;
  setup.totalSize = size;
  RunResult run = Run(zip, setup);
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(run.bytesDone, size);
  // The bar's moves ("send 201 1026 <position> 0") rise to 100 and never pass it.
  int last = -1;
  for (const std::string& line : run.ui) {
    if (line.rfind("send 201 1026 ", 0) != 0) continue;
    int position = std::stoi(line.substr(14));
    ASSERT_GE(position, last) << line;
    last = position;
  }
  EXPECT_EQ(last, 100);
}
}  // namespace
