// The builder refuses, naming the entry, every archive the stub could not extract, and
// accepts the archives ordinary tools make.
#include "builder/zip/archive_checks.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include "builder/zip/aes_fields.h"
#include "builder/zip/zip_archive.h"
#include "format/le_fields.h"
#include "builder/zip/zip_rewrite.h"
#include "unit/exit_guard.h"
#include "unit/memory_limit.h"
#include "unit/zip_writer.h"

namespace {
// The refusal message, or "" when the archive is accepted.
std::string Refusal(const std::vector<uint8_t>& zip) {
  ZipArchive archive;
  std::string error;
  if (!ReadZipArchive(zip, &archive, &error)) return "unreadable: " + error;
  return CheckArchiveForStub(zip, archive, &error) ? "" : error;
}

TestEntry File(const std::string& name, const std::string& data = "hello, world\n") { return MakeEntry(name, data); }

// The archives below have no comment, so the end record is their last 22 bytes.
uint8_t* EndRecord(std::vector<uint8_t>& zip) { return &zip[zip.size() - 22]; }

void SetEntryCount(std::vector<uint8_t>& zip, uint16_t count) {
  Write16(EndRecord(zip) + 8, count);
  Write16(EndRecord(zip) + 10, count);
}

// The archive with one more central record, `record` with its local header offset set
// to `localOffset`, at the end of the directory; the end record counts it.
std::vector<uint8_t> WithCentralRecord(std::vector<uint8_t> zip, std::vector<uint8_t> record, uint32_t localOffset) {
  Write32(&record[42], localOffset);
  uint16_t count = Read16(EndRecord(zip) + 10);
  uint32_t size = Read32(EndRecord(zip) + 12);
  zip.insert(zip.end() - 22, record.begin(), record.end());
  SetEntryCount(zip, static_cast<uint16_t>(count + 1));
  Write32(EndRecord(zip) + 12, static_cast<uint32_t>(size + record.size()));
  return zip;
}

// A one-entry archive whose directory holds `count` copies of the entry's record.
std::vector<uint8_t> WithRecordCopies(const std::vector<uint8_t>& one, uint16_t count) {
  const size_t start = Read32(&one[one.size() - 22 + 16]);
  const std::vector<uint8_t> record(one.begin() + static_cast<long>(start), one.end() - 22);
  std::vector<uint8_t> zip(one.begin(), one.begin() + static_cast<long>(start));
  for (uint16_t i = 0; i < count; ++i) zip.insert(zip.end(), record.begin(), record.end());
  zip.insert(zip.end(), one.end() - 22, one.end());
  SetEntryCount(zip, count);
  Write32(EndRecord(zip) + 12, static_cast<uint32_t>(record.size() * count));
  return zip;
}

// The first central record of a one-entry archive.
std::vector<uint8_t> FirstCentralRecord(const std::vector<uint8_t>& zip) {
  size_t start = Read32(&zip[zip.size() - 22 + 16]);
  return std::vector<uint8_t>(zip.begin() + static_cast<long>(start), zip.end() - 22);
}
}  // namespace

TEST(ArchiveChecks, AcceptsWhatTheStubCanExtract) {
  TestEntry stored = File("a/stored.txt");
  stored.method = 0;
  TestEntry folder = File("a/", "");
  folder.method = 0;
  TestEntry described = File("b.txt");
  described.flags = 0x8;
  described.descriptor = true;
  TestEntry longest = File(std::string(200, 'n'));
  TestEntry leadingSlash = File("/top.txt");
  TestEntry withExtra = File("x.txt");
  withExtra.extra = {0x55, 0x54, 0x05, 0x00, 0x03, 1, 2, 3, 4};
  TestArchiveOptions commented;
  commented.comment = "release 1.0";
  EXPECT_EQ(Refusal(MakeZip({folder, stored, File("a/deflated.txt"), described, longest, leadingSlash, withExtra},
                            commented)),
            "");
  EXPECT_EQ(Refusal(MakeZip({})), "");
}

TEST(ArchiveChecks, RefusesWithTheEntryName) {
  struct Case {
    const char* what;
    TestEntry entry;
    const char* message;
  };
  TestEntry method = File("bz.txt");
  method.method = 12;
  method.rawData = std::vector<uint8_t>{1, 2, 3};
  TestEntry strong = File("aes.txt");
  strong.flags = 0x41;
  TestEntry aes = File("aes99.txt");
  aes.method = 99;
  aes.rawData = std::vector<uint8_t>{1, 2, 3};
  auto aesEntry = [](const char* name, AesFields fields, size_t dataSize, uint16_t flags) {
    TestEntry entry = File(name);
    entry.method = 99;
    entry.flags = flags;
    entry.extra = AesBlock(fields);
    entry.rawData = std::vector<uint8_t>(dataSize, 0x5A);
    return entry;
  };
  TestEntry aesUnflagged = aesEntry("u.txt", {2, "AE", 3, 8}, 40, 0);
  TestEntry aesVersion = aesEntry("v.txt", {3, "AE", 3, 8}, 40, 1);
  TestEntry aesStrength = aesEntry("s.txt", {2, "AE", 4, 8}, 40, 1);
  TestEntry aesMethod = aesEntry("m.txt", {2, "AE", 3, 12}, 40, 1);
  TestEntry aesShort = aesEntry("short.txt", {2, "AE", 3, 8}, 27, 1);
  TestEntry streamed = File("streamed.txt");
  streamed.flags = 0x8;
  streamed.zeroLocalSizes = true;
  streamed.descriptor = true;
  TestEntry zip64 = File("big.txt");
  zip64.extra = {0x01, 0x00, 0x00, 0x00};
  TestEntry noDescriptorSignature = File("d.txt");
  noDescriptorSignature.flags = 0x8;
  Case cases[] = {
      {"method", method, "entry \"bz.txt\": compression method 12"},
      {"strong encryption flag", strong, "entry \"aes.txt\": uses strong encryption"},
      {"AES method without its block", aes, "entry \"aes99.txt\": method 99 (AES) without a 7-byte AES block"},
      {"AES, not flagged", aesUnflagged, "entry \"u.txt\": method 99 (AES) but not flagged as encrypted"},
      {"AES version 3", aesVersion, "entry \"v.txt\": AES block of unknown version 3"},
      {"AES strength 4", aesStrength, "entry \"s.txt\": AES strength 4"},
      {"AES over method 12", aesMethod, "entry \"m.txt\": compression method 12 (bzip2) under AES"},
      {"AES data too short", aesShort, "entry \"short.txt\": its AES data is 27 bytes, shorter than"},
      {"name of 201 bytes", File(std::string(201, 'n')), "its name is longer than 200 bytes"},
      {"parent folder", File("a/../../evil.txt"), "entry \"a/../../evil.txt\": unsafe name (a \"..\" component)"},
      {"backslash parent", File("..\\evil.txt"), "unsafe name (a \"..\" component)"},
      {"drive", File("C:/Windows/evil.dll"), "unsafe name (a drive or a colon)"},
      {"stream", File("file.txt:stream"), "unsafe name (a drive or a colon)"},
      {"UNC", File("\\\\server\\share\\x"), "unsafe name (an absolute or network path)"},
      {"double slash", File("//x"), "unsafe name (an absolute or network path)"},
      {"forbidden character", File("a|b.txt"), "entry \"a|b.txt\": unsafe name (a character Windows does not allow"},
      {"control character", File("a\tb.txt"), "unsafe name (a control character)"},
      {"device before blanks", File("aux  .c"), "unsafe name (a device name)"},
      {"console device", File("logs/CONOUT$"), "unsafe name (a device name)"},
      {"empty component", File("a//b.txt"), "unsafe name (an empty component)"},
      {"empty name", File(""), "an entry has an empty name"},
      {"streamed sizes", streamed, "entry \"streamed.txt\": its local header does not hold its real sizes"},
      {"a Zip64 block not needed", zip64, "entry \"big.txt\": its Zip64 fields are not the ones its sizes and offset need"},
      {"descriptor without signature", noDescriptorSignature, "its data descriptor has no signature"},
  };
  for (const Case& c : cases) {
    std::string refusal = Refusal(MakeZip({File("fine.txt"), c.entry}));
    EXPECT_NE(refusal.find(c.message), std::string::npos) << c.what << ": " << refusal;
  }
}

TEST(ArchiveChecks, RefusesLayoutsTheWalkCannotFollow) {
  TestArchiveOptions prefixed;
  prefixed.prefix = {'J', 'U', 'N', 'K'};
  TestArchiveOptions gap;
  gap.gapAfterEntries = {0, 0, 0, 0};
  TestArchiveOptions marker;
  marker.prefix = {'P', 'K', '0', '0'};  // a spanning marker at the start is read over
  // A digital signature record (no data) between the directory and the end record.
  std::vector<uint8_t> withSignature = MakeZip({File("a.txt"), File("b.txt")});
  const std::vector<uint8_t> signature = {'P', 'K', 5, 5, 0, 0};
  withSignature.insert(withSignature.end() - 22, signature.begin(), signature.end());
  const struct {
    const char* what;
    std::vector<uint8_t> zip;
    const char* refusal;  // "" when the archive is taken
  } cases[] = {
      {"bytes before the first entry", MakeZip({File("a.txt")}, prefixed),
       "entry \"a.txt\": unexpected bytes before its local header"},
      {"bytes after the last entry", MakeZip({File("a.txt")}, gap),
       "unexpected bytes between the last entry and the central directory"},
      {"a record between the directory and its end record", withSignature,
       "unexpected records between the central directory and its end record"},
      // The writer's offsets count from the start of the prefix, so a marker is accepted.
      {"a spanning marker at the start", MakeZip({File("a.txt")}, marker), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.zip), c.refusal) << c.what;
}

TEST(ArchiveChecks, NotAZip) {
  EXPECT_NE(Refusal(std::vector<uint8_t>(100, 'x')).find("not a ZIP archive"), std::string::npos);
  std::vector<uint8_t> cut = MakeZip({File("a.txt")});
  cut.resize(cut.size() - 3);
  EXPECT_NE(Refusal(cut), "");
}

// Every central record has a local entry of its own, and the end record counts them all:
// otherwise a listing of the directory would show entries the walk never extracts.
TEST(ArchiveChecks, RefusesCentralRecordsThatDoNotMatchTheLocalEntries) {
  const std::vector<uint8_t> one = MakeZip({File("a.txt")});
  // A stored entry whose data is a whole local entry, inner.txt, at its data offset.
  const std::vector<uint8_t> inner = MakeZip({File("inner.txt")});
  const std::vector<uint8_t> innerCentral = FirstCentralRecord(inner);
  TestEntry outer = File("outer.bin", std::string(inner.begin(), inner.end() - 22 - innerCentral.size()));
  outer.method = 0;
  const uint32_t outerData = 30 + 9;
  std::vector<uint8_t> countedHigh = MakeZip({File("a.txt"), File("b.txt")});
  SetEntryCount(countedHigh, 3);
  std::vector<uint8_t> countedLow = MakeZip({File("a.txt"), File("b.txt")});
  SetEntryCount(countedLow, 1);
  // A stored entry whose sizes claim the first bytes of the directory as its data.
  TestEntry long_ = File("long.txt");
  long_.method = 0;
  long_.compressedSize = long_.uncompressedSize = static_cast<uint32_t>(long_.data.size() + 4);
  const struct {
    const char* what;
    std::vector<uint8_t> zip;
    const char* refusal;
  } cases[] = {
      {"two records for one local header", WithCentralRecord(one, FirstCentralRecord(one), 0),
       "unreadable: entries \"a.txt\" and \"a.txt\" share one local header"},
      {"a record for an entry inside another's data", WithCentralRecord(MakeZip({outer}), innerCentral, outerData),
       "unreadable: entries \"outer.bin\" and \"inner.txt\" overlap"},
      {"an entry's data running into the directory", MakeZip({File("a.txt"), long_}),
       "entry \"long.txt\": its data overlaps the central directory"},
      {"the end record counts more records", countedHigh,
       "unreadable: the central directory holds 2 records, its end record counts 3"},
      {"the end record counts fewer records", countedLow,
       "unreadable: the central directory holds 2 records, its end record counts 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.zip), c.refusal) << c.what;
}

// 65534 records for one entry of 16 KiB: a copy of the entry per record would take 1 GiB.
// The archive is refused before anything grows with the records, well inside 256 MiB.
TEST(ArchiveChecksDeathTest, ManyRecordsForOneEntryAreRefusedBeforeMemoryGrowsWithThem) {
  TestEntry big = File("big.bin", std::string(16 << 10, 'x'));
  big.method = 0;
  const std::vector<uint8_t> input = WithRecordCopies(MakeZip({big}), 65534);
  EXPECT_EXIT(
      {
        AllowProcessExit();
        LimitGrowthTo(256 << 20);
        std::vector<uint8_t> zip = input;
        ZipArchive archive;
        std::string error;
        std::vector<std::string> warnings;
        bool refused = !MakeArchiveWalkable(&zip, 1252, &archive, &warnings, &error);
        exit(refused && error == "entries \"big.bin\" and \"big.bin\" share one local header" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The parts of split archives are named as what they are, before anything else is read
// of them.
TEST(ArchiveChecks, NamesSplitArchives) {
  std::vector<uint8_t> lastPart = MakeZip({File("a.txt")});
  Write16(EndRecord(lastPart) + 4, 2);
  Write16(EndRecord(lastPart) + 6, 2);
  std::vector<uint8_t> firstPart = {'P', 'K', 7, 8};
  const std::vector<uint8_t> local = MakeZip({File("a.txt")});
  firstPart.insert(firstPart.end(), local.begin(), local.begin() + 30 + 5 + 14);
  std::vector<uint8_t> onPartTwo = MakeZip({File("a.txt"), File("b.txt")});
  const size_t secondRecord = Read32(EndRecord(onPartTwo) + 16) + 46 + 5;
  Write16(&onPartTwo[secondRecord + 34], 1);
  const struct {
    const char* what;
    std::vector<uint8_t> zip;
    std::string refusal;
  } cases[] = {
      {"the last part of a split archive", lastPart,
       "unreadable: this is part 3 of a split archive, which cannot be used as input; join the parts into one "
       "archive first"},
      {"the first part of a split archive", firstPart,
       "unreadable: this is the first part of a split archive (it starts with the split mark), which cannot be "
       "used as input; join the parts into one archive first"},
      {"an entry on another part", onPartTwo,
       "unreadable: entry \"b.txt\": lies on part 2 of a split archive; join the parts into one archive first"},
  };
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.zip), c.refusal) << c.what;
}
