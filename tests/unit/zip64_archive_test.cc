// Zip64 in the builder's own ZIP code: the writer puts Zip64 fields exactly where a value
// needs them and nowhere else (an archive within the ordinary limits keeps its bytes), the
// reader takes Zip64 archives, a rewrite leaves out the Zip64 a small archive does not
// need, and damaged Zip64 records are refused by name before anything is built.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "builder/sfx/host_extraction.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "builder/zip/archive_checks.h"
#include "builder/zip/zip_archive.h"
#include "builder/zip/zip_output.h"
#include "builder/zip/zip_rewrite.h"
#include "format/le_fields.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
// In a 32-bit size or offset field this value marks that the real value is held in a Zip64 record.
const uint32_t kMark = 0xFFFFFFFF;
const uint64_t kGiB = uint64_t{1} << 30;

// Writes little-endian, low byte first, and only the low 16 bits. For example, 0x5A21 is written
// as 21 5A.
void Put16(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
// Put64 writes the low word first, so the eight bytes are little-endian as a whole.
void Put64(std::vector<uint8_t>* out, uint64_t value) {
  Put32(out, static_cast<uint32_t>(value));
  Put32(out, static_cast<uint32_t>(value >> 32));
}
void PutBytes(std::vector<uint8_t>* out, const std::vector<uint8_t>& bytes) {
  out->insert(out->end(), bytes.begin(), bytes.end());
}

// A Zip64 extra block of these values, and of a disk number after them when one is given.
std::vector<uint8_t> Zip64Block(const std::vector<uint64_t>& values, std::optional<uint32_t> disk = {}) {
  std::vector<uint8_t> block;
  // Header id 1 is the Zip64 block. Its length counts 8 bytes per value and 4 for a disk number,
  // so three values plus a disk give 28.
  Put16(&block, 1);
  Put16(&block, static_cast<uint32_t>(8 * values.size() + (disk ? 4 : 0)));
  for (uint64_t value : values) Put64(&block, value);
  if (disk) Put32(&block, *disk);
  return block;
}

// a is taken by value, so the caller's vector stays as it was.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  PutBytes(&a, b);
  return a;
}

// The Zip64 block's values in an extra field (8 bytes each), or nothing when it has none.
std::optional<std::vector<uint64_t>> Zip64Values(const uint8_t* extra, size_t size) {
  // Each block is a 4-byte header (id, length) followed by length bytes, so at steps by 4 plus
  // that length. The walk stops once fewer than 4 bytes remain, and the first block with id 1
  // wins.
  for (size_t at = 0; at + 4 <= size; at += 4 + Read16(extra + at + 2)) {
    if (Read16(extra + at) != 1) continue;
    std::vector<uint64_t> values;
    // Only whole 8-byte values are read. A block of length 28 yields three values, and its 4-byte
    // disk number is left out.
    for (size_t v = 0; v + 8 <= Read16(extra + at + 2); v += 8) values.push_back(Read64(extra + at + 4 + v));
    return values;
  }
  return std::nullopt;
}

// ---- A one-entry archive as a writer that always uses Zip64 leaves it ----------------
// The stored entry "a.txt": both local sizes marked and held in a Zip64 block, the central
// record's sizes and offset likewise, a Zip64 end record and its locator before an end
// record whose fields hold the marks. Every field is open to a case.
const std::string kSampleData = "hello, zip64\n";
// The byte count of kSampleData, which is stored, so both sizes are 13.
const uint64_t kSampleSize = 13;

// The defaults give a consistent archive, and each damaged case changes only a few fields. An
// optional left empty takes the value Layout computes from the bytes it writes.
struct Zip64Sample {
  std::vector<uint8_t> localExtra = Zip64Block({kSampleSize, kSampleSize});
  // The values are the uncompressed size, the compressed size, and the local header offset 0,
  // matching the three marked central fields.
  std::vector<uint8_t> centralExtra = Zip64Block({kSampleSize, kSampleSize, 0});
  uint32_t centralOffsetField = kMark;
  uint16_t centralDiskField = 0;
  bool zip64End = true;
  // The length field counts the bytes after itself: the 56-byte record minus its 4-byte signature
  // and the 8-byte field.
  uint64_t zip64Length = 44;
  uint32_t zip64Disk = 0;
  std::optional<uint64_t> zip64Count, zip64DirectorySize, zip64DirectoryOffset, locatorTarget;
  // The locator's disk that holds the Zip64 end record (zero-based), and the total number of
  // disks.
  uint32_t locatorDisk = 0, locatorDisks = 1;
  uint16_t endDisk = 0;
  // When empty, the end record's counts hold 0xFFFF and its size and offset hold kMark, so a
  // reader must take them from the Zip64 end record.
  std::optional<uint16_t> endCount;
  std::optional<uint32_t> endDirectorySize, endDirectoryOffset;
};

// The offsets of each record within bytes, for cases that point a field at a record or build an
// expected message.
struct SampleLayout {
  std::vector<uint8_t> bytes;
  size_t central = 0, zip64End = 0, locator = 0, end = 0;
};

// Writes the bytes in this order: local header, data, one central record, the optional Zip64 end
// record and locator, then the end record with an empty comment.
SampleLayout Layout(const Zip64Sample& s) {
  SampleLayout layout;
  std::vector<uint8_t>& out = layout.bytes;
  const std::vector<uint8_t> name = {'a', '.', 't', 'x', 't'};
  const std::vector<uint8_t> data(kSampleData.begin(), kSampleData.end());
  Put32(&out, 0x04034B50);
  // 45 is the version needed for Zip64.
  Put16(&out, 45);
  Put16(&out, 0);  // flags
  Put16(&out, 0);  // stored
  Put16(&out, 0x6000);
  Put16(&out, 0x5A21);
  Put32(&out, Crc32Of(kSampleData));
  // Both local sizes are marked, so the real values must come from localExtra.
  Put32(&out, kMark);
  Put32(&out, kMark);
  Put16(&out, static_cast<uint32_t>(name.size()));
  Put16(&out, static_cast<uint32_t>(s.localExtra.size()));
  PutBytes(&out, name);
  PutBytes(&out, s.localExtra);
  PutBytes(&out, data);

  // The central record's offset is taken before it is written, and it also serves as the default
  // directory offset below.
  layout.central = out.size();
  Put32(&out, 0x02014B50);
  Put16(&out, 45);
  Put16(&out, 45);
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, 0x6000);
  Put16(&out, 0x5A21);
  Put32(&out, Crc32Of(kSampleData));
  Put32(&out, kMark);
  Put32(&out, kMark);
  Put16(&out, static_cast<uint32_t>(name.size()));
  Put16(&out, static_cast<uint32_t>(s.centralExtra.size()));
  Put16(&out, 0);  // comment
  // 0xFFFF here marks the disk number as well, sending a reader to the disk value after the
  // block's three values.
  Put16(&out, s.centralDiskField);
  Put16(&out, 0);
  Put32(&out, 0x20);
  // The local header lies at offset 0. By default this field is marked and the 0 is taken from
  // centralExtra.
  Put32(&out, s.centralOffsetField);
  PutBytes(&out, name);
  PutBytes(&out, s.centralExtra);
  // Measured before any Zip64 record is written, so it counts only the one central record.
  const uint64_t directorySize = out.size() - layout.central;

  if (s.zip64End) {
    layout.zip64End = out.size();
    // The fields are signature, length, two versions, the disk and the directory's disk (both
    // zip64Disk), entries on this disk and in total, directory size and directory offset: 56
    // bytes.
    Put32(&out, 0x06064B50);
    Put64(&out, s.zip64Length);
    Put16(&out, 45);
    Put16(&out, 45);
    Put32(&out, s.zip64Disk);
    Put32(&out, s.zip64Disk);
    // Both entry counts take the same value, so a single override changes both.
    Put64(&out, s.zip64Count.value_or(1));
    Put64(&out, s.zip64Count.value_or(1));
    Put64(&out, s.zip64DirectorySize.value_or(directorySize));
    Put64(&out, s.zip64DirectoryOffset.value_or(layout.central));
    layout.locator = out.size();
    // The locator is 20 bytes: signature, disk of the Zip64 end record, its offset, and the total
    // number of disks. By default it points back at the record just written.
    Put32(&out, 0x07064B50);
    Put32(&out, s.locatorDisk);
    Put64(&out, s.locatorTarget.value_or(layout.zip64End));
    Put32(&out, s.locatorDisks);
  }
  layout.end = out.size();
  Put32(&out, 0x06054B50);
  // endDisk goes into both the disk number and the directory's disk field of the end record.
  Put16(&out, s.endDisk);
  Put16(&out, s.endDisk);
  Put16(&out, s.endCount.value_or(0xFFFF));
  Put16(&out, s.endCount.value_or(0xFFFF));
  Put32(&out, s.endDirectorySize.value_or(kMark));
  Put32(&out, s.endDirectoryOffset.value_or(kMark));
  Put16(&out, 0);
  return layout;
}

std::vector<uint8_t> Stub() { return std::vector<uint8_t>(StubImage, StubImage + StubImageSize); }

// ---- Reading the parts of a written record back -------------------------------------
struct CentralRecord {
  uint16_t versionNeeded;
  uint32_t compressedField, uncompressedField, offsetField;
  std::optional<std::vector<uint64_t>> zip64;
  std::vector<uint8_t> extra;
};

// The central record's fixed part is 46 bytes: version needed at 6, sizes at 20 and 24, name and
// extra lengths at 28 and 30, and the local header offset at 42. The extra field follows the name.
CentralRecord ReadCentral(const uint8_t* c) {
  const uint8_t* extra = c + 46 + Read16(c + 28);
  return CentralRecord{Read16(c + 6),
                       Read32(c + 20),
                       Read32(c + 24),
                       Read32(c + 42),
                       Zip64Values(extra, Read16(c + 30)),
                       std::vector<uint8_t>(extra, extra + Read16(c + 30))};
}

// Every field except the name keeps the default of OutputEntry.
OutputEntry NamedEntry(const std::string& name) {
  OutputEntry entry;
  entry.name = name;
  return entry;
}
}  // namespace

// Each size or offset at or past 0xFFFFFFFF, and only such a one, is marked and held in
// the record's Zip64 block, in the order uncompressed, compressed, offset; a Zip64 block
// the entry brought along is replaced, its other blocks kept.
TEST(ZipDirectory, TheZip64BlockHoldsExactlyTheValuesThatNeedIt) {
  // The largest value that still fits without a mark, because kMark itself is reserved for the
  // mark.
  const uint64_t below = 0xFFFFFFFE;
  const struct {
    const char* what;
    uint64_t uncompressed, compressed, offset;
    std::optional<std::vector<uint64_t>> zip64;
  } cases[] = {
      {"everything just below the mark", below, below, below, std::nullopt},
      {"an uncompressed size of 0xFFFFFFFF", kMark, 10, 0, std::vector<uint64_t>{kMark}},
      {"a compressed size past 4 GiB", 10, 4 * kGiB, 0, std::vector<uint64_t>{4 * kGiB}},
      {"an offset past 4 GiB", 10, 10, 6 * kGiB + 7, std::vector<uint64_t>{6 * kGiB + 7}},
      {"both sizes", 5 * kGiB, 4 * kGiB + 1, 100, std::vector<uint64_t>{5 * kGiB, 4 * kGiB + 1}},
      {"all three", 5 * kGiB, 4 * kGiB, 6 * kGiB, std::vector<uint64_t>{5 * kGiB, 4 * kGiB, 6 * kGiB}},
  };
  // A second, non-Zip64 extra block (a 2-byte id, length 5, five data bytes). It must come out
  // unchanged after the Zip64 block or alone.
  const std::vector<uint8_t> unicodePath = {0x75, 0x70, 5, 0, 1, 1, 2, 3, 4};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutputEntry entry = NamedEntry("big.iso");
    entry.uncompressedSize = c.uncompressed;
    // A stale Zip64 block of made-up values leads the extra field. The output must replace it with
    // the right values, or drop it when nothing needs Zip64.
    entry.centralExtra = Concat(Zip64Block({1, 2, 3}), unicodePath);
    ZipDirectory directory;
    std::vector<uint8_t> out;
    uint64_t end;
    std::string error;
    // The arguments are the entry, its compressed size, and its local header offset.
    ASSERT_TRUE(directory.Add(entry, c.compressed, c.offset, &error)) << error;
    ASSERT_TRUE(directory.Finish("", 0, &out, &end, &error)) << error;
    // With no comment and the directory written at offset 0, the output starts with this central
    // record.
    const CentralRecord record = ReadCentral(out.data());
    EXPECT_EQ(record.zip64, c.zip64);
    EXPECT_EQ(record.uncompressedField, NeedsZip64(c.uncompressed) ? kMark : c.uncompressed);
    EXPECT_EQ(record.compressedField, NeedsZip64(c.compressed) ? kMark : c.compressed);
    EXPECT_EQ(record.offsetField, NeedsZip64(c.offset) ? kMark : c.offset);
    // The version needed is 45 only when a Zip64 block is written, and otherwise 20.
    EXPECT_EQ(record.versionNeeded, c.zip64 ? 45 : 20);
    // The expected extra field puts the fresh Zip64 block first, followed by the kept block.
    const std::vector<uint8_t> expectedExtra = c.zip64 ? Concat(Zip64Block(*c.zip64), unicodePath) : unicodePath;
    EXPECT_EQ(record.extra, expectedExtra);
  }
}

// The Zip64 end record and its locator stand before the end record when 65,535 entries or
// more, or a directory at or past 0xFFFFFFFF, need them; the end record then holds the
// marks where its own fields overflow, and the real values where they do not.
TEST(ZipDirectory, TheZip64EndRecordStandsWhereTheCountOrTheDirectoryNeedIt) {
  const struct {
    const char* what;
    uint32_t entries;
    uint64_t at;
    bool zip64;
  } cases[] = {
      {"65,534 entries", 65534, 0, false},
      {"65,535 entries: the count field would hold the mark", 65535, 0, true},
      {"70,000 entries", 70000, 0, true},
      {"a directory just below the mark", 1, 0xFFFFFFFE, false},
      {"a directory at the mark", 1, kMark, true},
      {"a directory past 4 GiB", 1, 5 * kGiB, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZipDirectory directory;
    std::string error;
    // Entry i is named by its index and records local header offset i and compressed size 0.
    for (uint32_t i = 0; i < c.entries; ++i) ASSERT_TRUE(directory.Add(NamedEntry(std::to_string(i)), 0, i, &error));
    std::vector<uint8_t> out;
    uint64_t endOffset;
    ASSERT_TRUE(directory.Finish("note", c.at, &out, &endOffset, &error)) << error;
    // The end record is 22 bytes plus the 4-byte comment "note", so it starts 26 bytes before the
    // end.
    const size_t end = out.size() - 22 - 4;
    ASSERT_EQ(Read32(&out[end]), 0x06054B50u);
    EXPECT_EQ(endOffset, c.at + end);
    // A count of 65,535 would read as the 0xFFFF mark, so it is marked too and needs Zip64, as
    // does every directory offset at or past kMark.
    const bool countMarked = c.entries >= 0xFFFF, offsetMarked = c.at >= kMark;
    EXPECT_EQ(Read16(&out[end + 8]), countMarked ? 0xFFFF : c.entries);
    EXPECT_EQ(Read16(&out[end + 10]), countMarked ? 0xFFFF : c.entries);
    EXPECT_EQ(Read32(&out[end + 16]), offsetMarked ? kMark : c.at);
    // The 56-byte Zip64 end record and the 20-byte locator, 76 bytes together, stand between the
    // directory and the end record.
    const uint64_t directorySize = c.zip64 ? end - 76 : end;
    EXPECT_EQ(Read32(&out[end + 12]), directorySize);
    // The end >= 20 check keeps the locator read inside out for the small cases.
    ASSERT_EQ(end >= 20 && Read32(&out[end - 20]) == 0x07064B50u, c.zip64);
    if (!c.zip64) continue;
    const uint8_t* locator = &out[end - 20];
    const uint8_t* record = &out[end - 76];
    EXPECT_EQ(Read32(locator + 4), 0u);
    // The Zip64 end record follows the directory directly, so its offset is the directory's offset
    // plus its size.
    EXPECT_EQ(Read64(locator + 8), c.at + directorySize) << "the Zip64 end record's file offset";
    EXPECT_EQ(Read32(locator + 16), 1u);
    EXPECT_EQ(Read32(record), 0x06064B50u);
    EXPECT_EQ(Read64(record + 4), 44u);
    EXPECT_EQ(Read16(record + 14), 45) << "the version needed";
    // The entries on this disk at 24 and the total at 32 hold the true count, even past 65,535.
    EXPECT_EQ(Read64(record + 24), c.entries);
    EXPECT_EQ(Read64(record + 32), c.entries);
    EXPECT_EQ(Read64(record + 40), directorySize);
    EXPECT_EQ(Read64(record + 48), c.at);
  }
}

// A local header whose sizes need Zip64 marks both and holds both in its block, and its
// descriptor has 8-byte sizes; the reader takes the values back and the stub's walk finds
// every record where the sizes say.
TEST(ZipOutput, SizesOf4GiBPutZip64InTheLocalHeaderAndItsDescriptor) {
  const std::string text = "zipped by the builder\n";
  const std::vector<uint8_t> deflated = DeflateRaw(text);
  const uint64_t compressed = deflated.size();
  // The deflated data is tiny, so only the claimed uncompressed size decides Zip64: just below the
  // mark, at it, and past 4 GiB.
  for (uint64_t uncompressed : {uint64_t{0xFFFFFFFE}, uint64_t{kMark}, 5 * kGiB}) {
    SCOPED_TRACE(uncompressed);
    OutputEntry entry = NamedEntry("big.bin");
    entry.method = 8;
    // Flag bit 3 means a data descriptor follows the data.
    entry.flags = 0x8;
    entry.crc = Crc32Of(text);
    entry.uncompressedSize = uncompressed;
    entry.localExtra = Zip64Block({1, 2});  // stale: replaced or left out
    ZipOutput output;
    std::vector<uint8_t> zip;
    std::string error;
    // The test expects the folder entry ahead to take 30 header bytes plus the 6-byte name, with
    // no extra field and no data, which puts big.bin's local header at 36.
    ASSERT_TRUE(output.Add(NamedEntry("first/"), nullptr, 0, &error)) << error;
    ASSERT_TRUE(output.Add(entry, deflated.data(), deflated.size(), &error)) << error;
    ASSERT_TRUE(output.Finish("", &zip, &error)) << error;

    const bool zip64 = NeedsZip64(uncompressed);
    const size_t local = 30 + 6;
    // Local header fields: version needed at 4, compressed size at 18, uncompressed size at 22,
    // extra length at 28. The name "big.bin" (7 bytes) starts at 30, so the extra field starts at
    // 37.
    EXPECT_EQ(Read16(&zip[local + 4]), zip64 ? 45 : 20);
    EXPECT_EQ(Read32(&zip[local + 18]), zip64 ? kMark : compressed);
    EXPECT_EQ(Read32(&zip[local + 22]), zip64 ? kMark : uncompressed);
    EXPECT_EQ(Zip64Values(&zip[local + 30 + 7], Read16(&zip[local + 28])),
              zip64 ? std::optional<std::vector<uint64_t>>({uncompressed, compressed}) : std::nullopt);
    const size_t descriptor = local + 30 + 7 + Read16(&zip[local + 28]) + compressed;
    ASSERT_EQ(Read32(&zip[descriptor]), 0x08074B50u);
    // A Zip64 descriptor is signature, CRC and two 8-byte sizes (24 bytes). The plain one uses
    // 4-byte sizes (16 bytes).
    if (zip64) {
      EXPECT_EQ(Read64(&zip[descriptor + 8]), compressed);
      EXPECT_EQ(Read64(&zip[descriptor + 16]), uncompressed);
      EXPECT_EQ(Read32(&zip[descriptor + 24]), 0x02014B50u) << "the directory follows the 24-byte descriptor";
    } else {
      EXPECT_EQ(Read32(&zip[descriptor + 8]), compressed);
      EXPECT_EQ(Read32(&zip[descriptor + 12]), uncompressed);
      EXPECT_EQ(Read32(&zip[descriptor + 16]), 0x02014B50u);
    }

    ZipArchive archive;
    ASSERT_TRUE(ReadZipArchive(zip, &archive, &error)) << error;
    const ZipEntry& read = archive.entries[1];
    EXPECT_EQ(read.uncompressedSize, uncompressed);
    EXPECT_EQ(read.localUncompressedSize, uncompressed);
    EXPECT_EQ(read.localCompressedSize, compressed);
    EXPECT_EQ(read.localZip64, zip64);
    // Only the entry needs Zip64. Its count and directory offset stay small, so the archive has no
    // Zip64 end record.
    EXPECT_FALSE(archive.zip64);
    EXPECT_TRUE(CheckArchiveForStub(zip, archive, &error)) << error;
  }
}

// Within the ordinary limits the moved archive is the archive with its offsets moved,
// byte for byte, as self-extractors were always made.
TEST(ZipOutput, AMovedArchiveWithinTheOrdinaryLimitsOnlyMovesItsOffsets) {
  TestEntry commented = MakeEntry("docs/readme.txt", std::string(3000, 'r'));
  commented.comment = "an entry's comment";
  commented.extra = {0x55, 0x54, 5, 0, 1, 0x10, 0x20, 0x30, 0x40};
  TestArchiveOptions options;
  options.comment = "the archive's comment";
  const std::vector<uint8_t> zip =
      MakeZip({MakeEntry("docs/", "", 0), commented, MakeEntry("data.bin", std::string(7000, '\x01'))}, options);
  ZipArchive archive;
  std::string error;
  ASSERT_TRUE(ReadZipArchive(zip, &archive, &error)) << error;
  const std::vector<uint8_t> prefix(70001, 'p');

  // The expected output is the prefix followed by the archive, with each central record's local
  // header offset (at +42) and the end record's directory offset (at +16) raised by the prefix
  // length.
  std::vector<uint8_t> expected = Concat(prefix, zip);
  for (const ZipEntry& entry : archive.entries)
    Write32(&expected[prefix.size() + entry.centralRecordOffset + 42],
            static_cast<uint32_t>(entry.localHeaderOffset + prefix.size()));
  Write32(&expected[prefix.size() + archive.endRecordOffset + 16],
          static_cast<uint32_t>(archive.centralOffset + prefix.size()));

  std::vector<uint8_t> moved = prefix;
  uint64_t endRecord;
  ASSERT_TRUE(AppendMovedArchive(zip, archive, &moved, &endRecord, &error)) << error;
  EXPECT_EQ(moved, expected);
  // The end record's offset is given in the moved output's terms.
  EXPECT_EQ(endRecord, prefix.size() + archive.endRecordOffset);
}

// An archive that uses Zip64 where it need not is read in full, and rewritten without
// any Zip64 record: the data is the same, the version needed back to 2.0.
TEST(Zip64Input, ASmallArchiveOfAWriterThatAlwaysUsesZip64ComesOutWithout) {
  const SampleLayout sample = Layout(Zip64Sample());
  ZipArchive archive;
  std::string error;
  ASSERT_TRUE(ReadZipArchive(sample.bytes, &archive, &error)) << error;
  ASSERT_EQ(archive.entries.size(), 1u);
  EXPECT_TRUE(archive.zip64);
  EXPECT_EQ(archive.zip64EndOffset, sample.zip64End);
  EXPECT_EQ(archive.centralOffset, sample.central);
  const ZipEntry& entry = archive.entries[0];
  EXPECT_EQ(entry.compressedSize, kSampleSize);
  EXPECT_EQ(entry.uncompressedSize, kSampleSize);
  EXPECT_EQ(entry.localHeaderOffset, 0u);
  EXPECT_EQ(entry.localCompressedSize, kSampleSize);
  EXPECT_TRUE(entry.localZip64);
  // The check for the stub fails on this Zip64 form; the test expects it to pass only after the
  // rewrite below.
  EXPECT_FALSE(CheckArchiveForStub(sample.bytes, archive, &error));

  std::vector<uint8_t> zip = sample.bytes;
  std::vector<std::string> warnings;
  ASSERT_TRUE(MakeArchiveWalkable(&zip, 1252, &archive, &warnings, &error)) << error;
  EXPECT_FALSE(archive.zip64);
  const ZipEntry& clean = archive.entries[0];
  EXPECT_FALSE(clean.localZip64);
  EXPECT_FALSE(HasExtraBlock(clean.localExtra, 1));
  EXPECT_FALSE(HasExtraBlock(clean.centralExtra, 1));
  EXPECT_EQ(clean.versionNeeded, 20);
  // The rewritten local header at offset 0 holds version needed 20 at +4 and the real compressed
  // size at +18 instead of the mark.
  EXPECT_EQ(Read16(&zip[4]), 20) << "the local header's version needed";
  EXPECT_EQ(Read32(&zip[18]), kSampleSize);
  EXPECT_EQ(std::string(zip.begin() + static_cast<long>(clean.dataOffset),
                        zip.begin() + static_cast<long>(clean.dataOffset + kSampleSize)),
            kSampleData);
  // The end record, with no comment, is the last 22 bytes; its total-entries field at +10 holds
  // the real count 1 instead of 0xFFFF.
  EXPECT_EQ(Read16(&zip[zip.size() - 22 + 10]), 1);
}

// An entry of 4.5 GiB as the tests' shared writer makes it (both sizes marked in both
// headers) is taken: the rewritten directory marks only the size that needs it, and the
// self-extractor's own test extraction decodes all of it.
TEST(Zip64Input, AnEntryOf4Point5GiBIsTakenAndTestExtracted) {
  // 9 << 29 is 4,831,838,208 bytes, 4.5 GiB, past the 32-bit mark.
  const uint64_t size = uint64_t{9} << 29;
  const TestEntry zeros = MakeZerosEntry("data/zeros.bin", size);
  std::vector<uint8_t> out;
  std::string error;
  ASSERT_TRUE(BuildSelfExtractor(Stub(), MakeZip({MakeEntry("readme.txt", "Large payload.\n"), zeros}),
                                 SfxOptions(), &out, &error))
      << error;
  ZipArchive archive;
  ASSERT_TRUE(ReadZipArchive(out, &archive, &error)) << error;
  ASSERT_EQ(archive.entries.size(), 2u);
  const ZipEntry& big = archive.entries[1];
  EXPECT_EQ(big.uncompressedSize, size);
  EXPECT_TRUE(big.localZip64);
  // The zeros compress far below 4 GiB, and the offset is small, so the central Zip64 block holds
  // just the uncompressed size.
  EXPECT_EQ(Zip64Values(big.centralExtra.data(), big.centralExtra.size()), std::vector<uint64_t>{size});
  TempDir dir;
  WriteBytes(dir.File("large.exe"), out);
  const TestExtractionSummary tested = TestExtractSelfExtractor(dir.File("large.exe"), "");
  EXPECT_TRUE(tested.passed) << tested.problem;
  EXPECT_EQ(tested.tested, 2);
}

// A Zip64 archive behind bytes its offsets do not count (a program put in front of it)
// is found by its Zip64 end record right before the locator, and taken.
TEST(Zip64Input, AZip64ArchiveBehindOtherBytesIsFound) {
  std::vector<uint8_t> zip(5000, 'M');
  const std::vector<uint8_t> sample = Layout(Zip64Sample()).bytes;
  zip.insert(zip.end(), sample.begin(), sample.end());
  // The sample's offsets count from its own start, so the 5000 'M' bytes are found as an
  // unrecorded prefix.
  EXPECT_EQ(UnrecordedPrefixLength(zip), 5000u);
  ZipArchive archive;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(MakeArchiveWalkable(&zip, 1252, &archive, &warnings, &error)) << error;
  ASSERT_EQ(archive.entries.size(), 1u);
  const ZipEntry& entry = archive.entries[0];
  EXPECT_EQ(std::string(zip.begin() + static_cast<long>(entry.dataOffset),
                        zip.begin() + static_cast<long>(entry.dataOffset + entry.compressedSize)),
            kSampleData);
}

// Damaged or contradicting Zip64 records are refused with what is wrong, before anything
// is built; no count the archive claims sizes anything.
TEST(Zip64Input, DamagedZip64RecordsAreRefusedByName) {
  const SampleLayout plain = Layout(Zip64Sample());
  const std::string locatorAt = std::to_string(plain.locator);
  // The shared tail of the refusals for parts of a split archive.
  const std::string joinParts = ", which cannot be used as input; join the parts into one archive first";
  const struct {
    const char* what;
    // Each case changes one fresh default sample and names the exact refusal that building it must
    // give.
    std::function<void(Zip64Sample*)> change;
    std::string refusal;
  } cases[] = {
      {"a central Zip64 block without the offset", [](Zip64Sample* s) { s->centralExtra = Zip64Block({13, 13}); },
       "entry \"a.txt\": the Zip64 extra field of its central record holds 16 bytes, too few for the 3 values it "
       "marks for Zip64"},
      {"a local Zip64 block with one size", [](Zip64Sample* s) { s->localExtra = Zip64Block({13}); },
       "entry \"a.txt\": the Zip64 extra field of its local header holds 8 bytes, too few for the 2 values it marks "
       "for Zip64"},
      {"a central block whose length runs past the extra field",
       [](Zip64Sample* s) { Write16(&s->centralExtra[2], 32); },
       "entry \"a.txt\": the Zip64 extra field of its central record runs past its extra field"},
      {"marks without a central Zip64 block", [](Zip64Sample* s) { s->centralExtra.clear(); },
       "entry \"a.txt\": its central record marks 3 values for Zip64 but has no Zip64 extra field"},
      {"two central Zip64 blocks",
       [](Zip64Sample* s) { s->centralExtra = Concat(s->centralExtra, Zip64Block({13, 99, 0})); },
       "entry \"a.txt\": its central record has 2 Zip64 extra fields"},
      {"two local Zip64 blocks",
       [](Zip64Sample* s) { s->localExtra = Concat(s->localExtra, Zip64Block({13, 13})); },
       "entry \"a.txt\": its local header has 2 Zip64 extra fields"},
      {"a compressed size past the file", [](Zip64Sample* s) { s->centralExtra = Zip64Block({13, 1ull << 40, 0}); },
       "entry \"a.txt\": data runs past the end of the archive"},
      {"a local header offset past the file",
       [](Zip64Sample* s) { s->centralExtra = Zip64Block({13, 13, 5 * kGiB}); },
       "entry \"a.txt\": no local header at its recorded offset"},
      {"a central record on disk 2 by its Zip64 block",
       [](Zip64Sample* s) {
         // The disk field is marked, so the disk number comes from the block: zero-based 1,
         // reported as part 2.
         s->centralDiskField = 0xFFFF;
         s->centralExtra = Zip64Block({13, 13, 0}, 1);
       },
       "entry \"a.txt\": lies on part 2 of a split archive; join the parts into one archive first"},
      {"a locator that points past the file", [](Zip64Sample* s) { s->locatorTarget = 1ull << 40; },
       "the Zip64 end locator points at offset 1099511627776, where no Zip64 end record fits before the locator at " +
           locatorAt},
      {"a locator that points at itself", [&](Zip64Sample* s) { s->locatorTarget = plain.locator; },
       "the Zip64 end locator points at offset " + locatorAt + ", where no Zip64 end record fits before the locator at " +
           locatorAt},
      {"a locator that points at the end record", [&](Zip64Sample* s) { s->locatorTarget = plain.end; },
       "the Zip64 end locator points at offset " + std::to_string(plain.end) +
           ", where no Zip64 end record fits before the locator at " + locatorAt},
      {"a locator whose record would overlap it", [&](Zip64Sample* s) { s->locatorTarget = plain.zip64End + 1; },
       "the Zip64 end locator points at offset " + std::to_string(plain.zip64End + 1) +
           ", where no Zip64 end record fits before the locator at " + locatorAt},
      {"a locator that points at a local header", [](Zip64Sample* s) { s->locatorTarget = 0; },
       "the Zip64 end locator points at offset 0, where there is no Zip64 end record"},
      {"a Zip64 end record longer than the room before its locator",
       [](Zip64Sample* s) { s->zip64Length = 1000; },
       "the Zip64 end record's length (1000) does not fit before its locator"},
      {"counts that disagree", [](Zip64Sample* s) { s->endCount = 2; },
       "the end record and the Zip64 end record disagree on the number of entries (2 and 1)"},
      {"directory sizes that disagree", [&](Zip64Sample* s) { s->endDirectorySize = 40; },
       "the end record and the Zip64 end record disagree on the directory's size (40 and " +
           std::to_string(plain.zip64End - plain.central) + ")"},
      {"a count far past the records", [](Zip64Sample* s) { s->zip64Count = 1ull << 62; },
       "the central directory holds 1 records, its Zip64 end record counts 4611686018427387904"},
      {"a directory that runs into the Zip64 end record",
       [&](Zip64Sample* s) { s->zip64DirectoryOffset = plain.zip64End; },
       "the central directory lies outside the archive (is there data before the archive?)"},
      {"a directory past the file", [](Zip64Sample* s) { s->zip64DirectorySize = 1ull << 40; },
       "the central directory lies outside the archive (is there data before the archive?)"},
      {"the Zip64 end record on disk 2, as the end record says",
       [](Zip64Sample* s) {
         // The two records agree on disk 1, so this is taken as part 2 of a split archive; the
         // next case changes only the Zip64 record and gives a disagreement instead.
         s->zip64Disk = 1;
         s->endDisk = 1;
       },
       "this is part 2 of a split archive" + joinParts},
      {"a Zip64 end record on disk 2 by its own count alone", [](Zip64Sample* s) { s->zip64Disk = 1; },
       "the end record and the Zip64 end record disagree on its disk number (0 and 1)"},
      {"a locator on disk 3 of 3",
       [](Zip64Sample* s) {
         // Zero-based disk 2 of 3 disks is reported as disk 3 of 3.
         s->locatorDisk = 2;
         s->locatorDisks = 3;
       },
       "its Zip64 end locator names disk 3 of 3: this is a part of a split archive" + joinParts},
      {"marks in the end record without a locator", [](Zip64Sample* s) { s->zip64End = false; },
       "the end record marks its directory's size or offset for Zip64, but no Zip64 end locator stands before it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Zip64Sample sample;
    c.change(&sample);
    std::vector<uint8_t> out;
    std::string error;
    // Every case must fail with exactly its message and leave out empty.
    EXPECT_FALSE(BuildSelfExtractor(Stub(), Layout(sample).bytes, SfxOptions(), &out, &error));
    EXPECT_EQ(error, c.refusal);
    EXPECT_TRUE(out.empty());
  }
}
