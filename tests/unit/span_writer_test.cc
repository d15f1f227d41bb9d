// Spanned disk sets from the builder: what goes on each disk, that the stub's own code
// reads the set back disk by disk into the same tree (the disk prompts answered by
// changing the disk), the last disk's directory first, that nothing it does not list is
// written, that Info-ZIP joins the segments into a sound archive, and the sizes that are
// refused.
#include "builder/sfx/span_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "builder/sfx/disk_folders.h"
#include "builder/sfx/disk_set.h"
#include "builder/zip/folder_zip.h"
#include "builder/pe/pe_checksum.h"
#include "builder/sfx/host_extraction.h"
#include "builder/sfx/image_checksum.h"
#include "builder/sfx/stored_catalog.h"
#include "builder/sfx/stub_image.h"
#include "builder/zip/zip_output.h"
#include "format/le_fields.h"
#include "unit/test_files.h"
#include "unit/tree_files.h"
#include "unit/zip_writer.h"

namespace {
std::vector<uint8_t> Stub() { return std::vector<uint8_t>(StubImage, StubImage + StubImageSize); }
// Disks that hold the program and 11,136 bytes more, whatever the program's size, so that
// a set of these sources spans several of them.
// The stub and its stored texts, the part of the program that every build has.
const uint64_t kStubAndTexts = StubImageSize + StoredCatalogBytes().size();
const uint64_t kDisk = kStubAndTexts + 11136;

// Random bytes do not compress, so the set needs as many disks as the sizes say.
std::string Noise(size_t length, uint32_t seed) {
  std::string bytes(length, '\0');
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 23);
  }
  return bytes;
}

const Tree kSource = {
    {"docs/", ""},
    {"docs/readme.txt", std::string(20000, 'r')},
    {"docs/empty.txt", ""},
    {"empty folder/", ""},
    {"noise.bin", Noise(150000, 1)},
    {"small.bin", Noise(700, 2)},
    {"tail.txt", "the last file\n"},
};

// Many tiny files: the set is mostly headers, so disk ends fall on records. Their
// directory still fits on one disk of the program's size.
Tree ManySmallFiles() {
  Tree tree = {{"many/", ""}};
  for (int i = 0; i < 500; ++i) tree["many/file" + std::to_string(i) + ".txt"] = std::string(i % 4, 'x');
  return tree;
}

std::vector<uint8_t> ZipOf(const Tree& tree, const std::string& password) {
  TempDir dir;
  MakeTree(dir.File("src"), tree);
  FolderZipOptions options;
  options.password = password;
  std::vector<uint8_t> zip;
  std::string error;
  EXPECT_TRUE(ZipFolder(dir.File("src"), options, &zip, &error)) << error;
  return zip;
}

struct SetRun {
  HostExtractionResult run;
  std::string report;  // why the set could not be opened
};

// Reads the set whose disk 1 program is at path with the stub's own code, into out.
SetRun ExtractSet(const std::string& path, const std::string& out, const std::string& password) {
  SetRun result;
  std::string programPath;
  if (!ProgramPathForSet(path, &programPath, &result.report)) return result;
  if (OpenSelfExtractorSession(programPath, &result.report)) {
    HostExtractionOptions options;
    options.unzipFolder = out;
    options.password = password;
    result.run = RunSessionExtraction(options);
    CloseSession();
  }
  UnmapDiskSet();
  return result;
}

std::vector<std::string> Texts(const std::vector<RecordedBox>& boxes) {
  std::vector<std::string> texts;
  for (const RecordedBox& box : boxes) texts.push_back(box.text);
  return texts;
}
}  // namespace

TEST(SpanWriter, NamesLabelsAndSizes) {
  EXPECT_EQ(DiskLabel(1), "PKBACK# 001");
  EXPECT_EQ(DiskLabel(12), "PKBACK# 012");
  EXPECT_EQ(DiskLabel(999), "PKBACK# 999");
  const struct {
    const char* program;
    bool exeNames;
    const char* segment;
  } names[] = {
      {"SETUP.EXE", false, "SETUP.ZIP"}, {"SETUP.EXE", true, "SETUP.EXE"}, {"setup.exe", false, "setup.zip"},
      {"Setup.Exe", false, "Setup.ZIP"}, {"my.setup.exe", false, "my.setup.zip"}, {"SETUP", false, "SETUP.ZIP"},
  };
  for (const auto& n : names) EXPECT_EQ(SegmentFileName(n.program, n.exeNames), n.segment) << n.program;
  const struct {
    const char* text;
    uint64_t size;
  } sizes[] = {{"1457664", 1457664}, {"1440k", 1440 << 10}, {"2m", 2 << 20}, {"2M", 2 << 20},
               {"", 0},              {"k", 0},              {"12x", 0},     {"-5", 0}};
  for (const auto& s : sizes) EXPECT_EQ(ParseDiskSize(s.text), s.size) << s.text;
}

TEST(SpanWriter, SetIsReadBackDiskByDiskIntoTheSameTree) {
  const std::vector<uint8_t> plain = ZipOf(kSource, ""), encrypted = ZipOf(kSource, "pw");
  const Tree many = ManySmallFiles();
  const std::vector<uint8_t> manyPlain = ZipOf(many, ""), manyEncrypted = ZipOf(many, "pw");
  const uint64_t program = kStubAndTexts + 5;  // the stub and five empty option strings
  const struct {
    const char* what;
    const Tree* tree;
    const std::vector<uint8_t>* zip;
    const char* password;
    uint64_t diskSize;
    bool exeNames;
  } cases[] = {
      {".ZIP names, disks of the program and 11136 bytes", &kSource, &plain, "", kDisk, false},
      {".EXE names, disks of the program and 11136 bytes", &kSource, &plain, "", kDisk, true},
      {".ZIP names, encrypted, the smallest disk 1", &kSource, &encrypted, "pw", program + 4 + 30 + 5, false},
      {".EXE names, encrypted, disks of the program and 1000 bytes", &kSource, &encrypted, "pw", program + 1000, true},
      {"one disk holds it all", &kSource, &plain, "", 1 << 20, false},
      {"many small files", &many, &manyPlain, "", program + 1000, false},
      {"many small encrypted files", &many, &manyEncrypted, "pw", program + 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    SpanOptions span;
    span.diskSize = c.diskSize;
    span.exeNames = c.exeNames;
    SpannedSet set;
    std::string error, listing;
    ASSERT_TRUE(BuildSpannedSet(Stub(), *c.zip, SfxOptions(), span, &set, &error)) << error;
    WrittenFiles written;
    ASSERT_TRUE(WriteDiskFolders(set, dir.File("set/SETUP.EXE"), c.exeNames, &written, &listing, &error)) << error;
    written.Keep();

    // Every disk holds at most its size; disk 1 holds the program and its segment.
    const size_t disks = set.segments.size();
    EXPECT_LE(set.program.size() + set.segments[0].size(), c.diskSize);
    for (size_t i = 1; i < disks; ++i) EXPECT_LE(set.segments[i].size(), c.diskSize);
    EXPECT_NE(listing.find("disk" + std::to_string(disks) + ": label \"" + DiskLabel(disks) + "\""),
              std::string::npos);

    SetRun read = ExtractSet(dir.File("set/disk1/SETUP.EXE"), dir.File("out"), c.password);
    ASSERT_TRUE(read.report.empty()) << read.report;
    EXPECT_EQ(read.run.code, 0) << read.run.error;
    // The last disk, which holds the whole directory, is asked for first; then the walk
    // goes from disk 1 to it.
    const std::vector<uint8_t>& last = set.segments.back();
    EXPECT_EQ(Read16(&last[last.size() - 22 + 6]) + 1u, disks);
    std::vector<std::string> prompts;
    for (size_t disk : {disks, size_t{1}})
      if (disks > 1) prompts.push_back("Please insert disk " + std::to_string(disk) + " in drive A:.");
    for (size_t disk = 2; disk <= disks; ++disk)
      prompts.push_back("Please insert disk " + std::to_string(disk) + " in drive A:.");
    EXPECT_EQ(Texts(read.run.boxes), prompts);
    EXPECT_EQ(TreeDifference(ReadTree(dir.File("out")), *c.tree), "");
  }
}

TEST(SpanWriter, InfoZipJoinsTheSegmentsIntoASoundArchive) {
  if (system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0) GTEST_SKIP() << "no Info-ZIP";
  TempDir dir;
  SpanOptions span;
  span.diskSize = kDisk;
  SpannedSet set;
  std::string error;
  Tree tree = ManySmallFiles();
  tree.insert(kSource.begin(), kSource.end());
  ASSERT_TRUE(BuildSpannedSet(Stub(), ZipOf(tree, ""), SfxOptions(), span, &set, &error)) << error;
  ASSERT_GE(set.segments.size(), 4u);
  // Info-ZIP names the segments of a split archive x.z01, x.z02, ... and the last x.zip.
  for (size_t i = 0; i < set.segments.size(); ++i) {
    std::string number = std::to_string(i + 1);
    std::string name = "x.z" + std::string(number.size() < 2 ? "0" : "") + number;
    WriteBytes(dir.File(i + 1 == set.segments.size() ? "x.zip" : name), set.segments[i]);
  }
  std::string command = "cd '" + dir.path() + "' && timeout 60 zip -q -s 0 x.zip --out joined.zip && " +
                        "timeout 60 unzip -qq joined.zip -d out >/dev/null 2>&1";
  ASSERT_EQ(system(command.c_str()), 0);
  EXPECT_EQ(TreeDifference(ReadTree(dir.File("out")), tree), "");
}

TEST(SpanWriter, SizesThatCannotHoldTheRecordsAreRefused) {
  std::vector<uint8_t> zip = MakeZip({MakeEntry("a.txt", "alpha"), MakeEntry("b.txt", "beta")});
  TestEntry wide = MakeEntry("wide.txt", "w");
  const uint16_t wideLength = static_cast<uint16_t>(kStubAndTexts + 1000);  // longer than the disk below
  wide.extra.assign(wideLength, 0);
  wide.extra[0] = 0x99;  // a made-up extra field that fills the whole disk
  wide.extra[2] = static_cast<uint8_t>((wideLength - 4) & 0xFF);
  wide.extra[3] = static_cast<uint8_t>((wideLength - 4) >> 8);
  std::vector<uint8_t> wideZip = MakeZip({MakeEntry("a.txt", "alpha"), wide});
  const uint64_t program = kStubAndTexts + 5;
  const uint64_t firstNeed = program + 4 + 30 + 5;  // the split marker and a.txt's header
  // On disks of firstNeed bytes disk 1 holds the marker and h.bin's header, the stored
  // data fills whole disks from disk 2 on, and the directory and end record go on one more.
  const std::vector<uint8_t> fullZip = MakeZip({MakeEntry("h.bin", std::string((kMostDisks - 2) * firstNeed, 'h'), 0)});
  const std::vector<uint8_t> overZip = MakeZip({MakeEntry("h.bin", std::string((kMostDisks - 1) * firstNeed, 'h'), 0)});
  std::vector<TestEntry> longNames;
  for (int i = 0; i < 250; ++i) longNames.push_back(MakeEntry(std::string(190, 'n') + std::to_string(i), "", 0));
  const std::vector<uint8_t> longNamesZip = MakeZip(longNames);
  const struct {
    const char* what;
    const std::vector<uint8_t>* zip;
    uint64_t diskSize;
    const char* error;  // "" when the size is taken
    size_t disks;       // of a set that is taken; 0: any number
  } cases[] = {
      {"disk 1 holds the program and the first header exactly", &zip, firstNeed, "", 0},
      {"one byte less", &zip, firstNeed - 1, "cannot hold the self-extractor", 0},
      {"smaller than the program", &zip, 1000, "cannot hold the self-extractor", 0},
      {"a local header larger than a disk", &wideZip, wideLength, "cannot hold the local header of wide.txt", 0},
      {"larger than the program can seek", &zip, 1ULL << 31, "at most 2 GiB", 0},
      {"as many disks as labels", &fullZip, firstNeed, "", 999},
      {"one disk more than labels", &overZip, firstNeed, "the set would need 1000 disks; labels allow at most 999", 0},
      {"the same data on larger disks", &overZip, 2 * firstNeed, "", 0},
      // Disk 1 holds the first of the 223-byte headers; the directory needs 59,750 bytes.
      {"a directory larger than a disk", &longNamesZip, firstNeed + 200, "cannot hold the directory and the end record", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpanOptions span;
    span.diskSize = c.diskSize;
    SpannedSet set;
    std::string error;
    bool built = BuildSpannedSet(Stub(), *c.zip, SfxOptions(), span, &set, &error);
    EXPECT_EQ(built, std::string(c.error).empty()) << error;
    if (!built) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else if (c.disks != 0) {
      EXPECT_EQ(set.segments.size(), c.disks);
    }
  }
}

// A set holds no Zip64 records: a payload that would need them is refused with what needs
// them, and nothing is made of it.
TEST(SpanWriter, PayloadsThatWouldNeedZip64AreRefused) {
  std::string error;
  ZipOutput manyOutput;
  for (int i = 0; i < 0xFFFF; ++i) {
    OutputEntry entry;
    entry.name = std::to_string(i);
    ASSERT_TRUE(manyOutput.Add(entry, nullptr, 0, &error)) << error;
  }
  std::vector<uint8_t> many, big;
  ASSERT_TRUE(manyOutput.Finish("", &many, &error)) << error;
  // The builder does not decode: a small Deflate stream may claim 5 GiB.
  const std::vector<uint8_t> deflated = DeflateRaw("x");
  OutputEntry huge;
  huge.name = "huge.bin";
  huge.method = 8;
  huge.uncompressedSize = uint64_t{5} << 30;
  ZipOutput bigOutput;
  ASSERT_TRUE(bigOutput.Add(huge, deflated.data(), deflated.size(), &error)) << error;
  ASSERT_TRUE(bigOutput.Finish("", &big, &error)) << error;
  const std::string instead =
      ", which needs Zip64; a spanned set holds no Zip64 records (build a single self-extractor instead)";
  const struct {
    const char* what;
    const std::vector<uint8_t>& zip;
    std::string error;
  } cases[] = {
      {"65,535 entries", many, "the archive has 65535 entries, 65,535 or more" + instead},
      {"an entry of 5 GiB", big, "entry \"huge.bin\": 4 GiB or more" + instead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpanOptions span;
    span.diskSize = 1 << 20;
    SpannedSet set;
    EXPECT_FALSE(BuildSpannedSet(Stub(), c.zip, SfxOptions(), span, &set, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(set.program.empty() && set.segments.empty());
  }
}

// A record goes on a disk when it fits in what is left there, to the last byte; one byte
// more and it starts the next disk. The directory and the end record go together. Disk 1
// has 1000 bytes for the archive, which holds a.bin (stored, of the size given) and b.bin
// ("b"): the marker (4), a's header (35), a's data, b's header (35), b's data (1), two
// directory records (51 each), the end record (22).
TEST(SpanWriter, ARecordThatExactlyFillsADiskStaysOnIt) {
  const struct {
    const char* what;
    size_t dataSize;
    const char* layout;  // the bytes of each disk's segment; the end record's disk numbers
  } cases[] = {
      {"b's header fills disk 1", 926, "1000 125; end on disk 2, directory from disk 2 with 2 records"},
      {"b's header one byte over", 927, "966 160; end on disk 2, directory from disk 2 with 2 records"},
      {"the directory and the end record fill disk 1", 801, "1000; end on disk 1, directory from disk 1 with 2 records"},
      {"one byte over: both start disk 2", 802, "877 124; end on disk 2, directory from disk 2 with 2 records"},
      {"a's directory record would fit on disk 1", 874, "949 124; end on disk 2, directory from disk 2 with 2 records"},
  };
  const uint64_t program = kStubAndTexts + 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpanOptions span;
    span.diskSize = program + 1000;
    SpannedSet set;
    std::string error;
    std::vector<uint8_t> zip = MakeZip({MakeEntry("a.bin", std::string(c.dataSize, 'a'), 0), MakeEntry("b.bin", "b", 0)});
    ASSERT_TRUE(BuildSpannedSet(Stub(), zip, SfxOptions(), span, &set, &error)) << error;
    std::string layout;
    for (const std::vector<uint8_t>& segment : set.segments)
      layout += (layout.empty() ? "" : " ") + std::to_string(segment.size());
    const uint8_t* end = set.segments.back().data() + set.segments.back().size() - 22;
    const unsigned records = Read16(end + 8);
    layout += "; end on disk " + std::to_string(Read16(end + 4) + 1) + ", directory from disk " +
              std::to_string(Read16(end + 6) + 1) + " with " + std::to_string(records) +
              (records == 1 ? " record" : " records");
    EXPECT_EQ(layout, c.layout);
  }
}

namespace {
// Where part first (or last) stands in bytes.
size_t Find(const std::vector<uint8_t>& bytes, const std::string& part, bool last) {
  auto at = last ? std::find_end(bytes.begin(), bytes.end(), part.begin(), part.end())
                 : std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
  return at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin());
}

void Add32(uint8_t* field, int64_t change) { Write32(field, static_cast<uint32_t>(Read32(field) + change)); }
void Add16(uint8_t* field, int change) { Write16(field, static_cast<uint16_t>(Read16(field) + change)); }

// Takes out of the last disk's segment the directory record of `name` (and with it the
// entry from the directory's count) or that entry's local header and data, as a hostile
// set would; the end record, the header's pointer to it and both checksums follow.
void TakeFromLastDisk(SpannedSet* set, const std::string& name, bool record) {
  std::vector<uint8_t>& last = set->segments.back();
  const std::string signature = record ? std::string("PK\1\2") : std::string("PK\3\4");
  // The directory follows every local header on its disk.
  const size_t nameAt = Find(last, name, record);
  ASSERT_NE(nameAt, std::string::npos);
  const size_t at = nameAt - (record ? 46 : 30);
  ASSERT_EQ(std::string(last.begin() + static_cast<long>(at), last.begin() + static_cast<long>(at) + 4), signature);
  const size_t length = record ? 46 + Read16(&last[at + 28]) + Read16(&last[at + 30]) + Read16(&last[at + 32])
                               : 30 + Read16(&last[at + 26]) + Read16(&last[at + 28]) + Read32(&last[at + 18]);
  last.erase(last.begin() + static_cast<long>(at), last.begin() + static_cast<long>(at + length));
  uint8_t* end = &last[last.size() - 22];
  if (record) {
    Add16(end + 8, -1);
    Add16(end + 10, -1);
    Add32(end + 12, -static_cast<int64_t>(length));
  } else {
    Add32(end + 16, -static_cast<int64_t>(length));
  }
  long header = FindSfxHeader(set->program, set->program.size());
  ASSERT_GE(header, 0);
  SfxHeaderRecord fields = ReadSfxHeader(set->program, static_cast<size_t>(header));
  fields.endRecordOffset -= static_cast<DWORD>(length);
  WriteSfxHeader(&set->program, static_cast<size_t>(header), fields);
  std::string error;
  ASSERT_TRUE(SealImageChecksum(&set->program, &error)) << error;
  ASSERT_TRUE(SealPeChecksum(&set->program, &error)) << error;
}
}  // namespace

// The directory on the last disk is read before anything is written, and each entry is
// held against it: an entry it does not list is never written (nor any after it), and a
// record whose entry the walk never met ends the run at the directory.
TEST(SpanWriter, OnlyWhatTheLastDisksDirectoryListsIsWritten) {
  const std::vector<uint8_t> zip = MakeZip({MakeEntry("first.txt", "the first file\n", 0),
                                            MakeEntry("hidden.bin", Noise(60000, 3), 0),
                                            MakeEntry("tail.txt", "the last file\n", 0)});
  const struct {
    const char* what;
    const char* taken;  // "" for the set as built
    bool record;
    std::vector<std::string> written;
  } cases[] = {
      {"the set as built", "", false, {"first.txt", "hidden.bin", "tail.txt"}},
      {"an entry between others is not listed", "hidden.bin", true, {"first.txt"}},
      {"the last entry is not listed", "tail.txt", true, {"first.txt", "hidden.bin"}},
      {"a listed entry is missing", "tail.txt", false, {"first.txt", "hidden.bin"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    SpanOptions span;
    span.diskSize = kStubAndTexts + 5 + 1000;  // the program and 1000 bytes on disk 1
    SpannedSet set;
    std::string error, listing;
    ASSERT_TRUE(BuildSpannedSet(Stub(), zip, SfxOptions(), span, &set, &error)) << error;
    ASSERT_GE(set.segments.size(), 3u);
    if (*c.taken) TakeFromLastDisk(&set, c.taken, c.record);
    WrittenFiles written;
    ASSERT_TRUE(WriteDiskFolders(set, dir.File("SETUP.EXE"), false, &written, &listing, &error)) << error;
    written.Keep();

    SetRun read = ExtractSet(dir.File("disk1/SETUP.EXE"), dir.File("out"), "");
    ASSERT_TRUE(read.report.empty()) << read.report;
    std::vector<std::string> names;
    for (const auto& item : ReadTree(dir.File("out"))) names.push_back(item.first);
    EXPECT_EQ(names, c.written);
    // The last disk is asked for before disk 1.
    ASSERT_FALSE(read.run.boxes.empty());
    EXPECT_EQ(read.run.boxes[0].text, "Please insert disk " + std::to_string(set.segments.size()) + " in drive A:.");
    std::string programPath;
    ASSERT_TRUE(ProgramPathForSet(dir.File("disk1/SETUP.EXE"), &programPath, &error)) << error;
    TestExtractionSummary test = TestExtractSelfExtractor(programPath, "");
    UnmapDiskSet();
    if (*c.taken) {
      EXPECT_EQ(read.run.code, 2);
      EXPECT_EQ(read.run.error.rfind("Zip file is damaged", 0), 0u) << read.run.error;
      EXPECT_FALSE(test.passed);
      EXPECT_EQ(test.problem.rfind("Zip file is damaged", 0), 0u) << test.problem;
    } else {
      EXPECT_EQ(read.run.code, 0) << read.run.error;
      EXPECT_TRUE(test.passed) << test.problem;
    }
  }
}

TEST(SpanWriter, AMissingDiskIsNamedWhenTheSetIsRead) {
  TempDir dir;
  SpanOptions span;
  span.diskSize = kDisk;
  SpannedSet set;
  std::string error, listing;
  ASSERT_TRUE(BuildSpannedSet(Stub(), ZipOf(kSource, ""), SfxOptions(), span, &set, &error)) << error;
  ASSERT_GE(set.segments.size(), 4u);
  WrittenFiles written;
  ASSERT_TRUE(WriteDiskFolders(set, dir.File("SETUP.EXE"), false, &written, &listing, &error)) << error;
  written.Keep();
  ASSERT_EQ(system(("rm -r '" + dir.File("disk3") + "'").c_str()), 0);
  TestExtractionSummary test = TestExtractSelfExtractor("A:\\SETUP.EXE", "");
  EXPECT_FALSE(test.passed);  // nothing is mapped to A: before the set is
  std::string programPath;
  ASSERT_TRUE(ProgramPathForSet(dir.File("disk1/SETUP.EXE"), &programPath, &error)) << error;
  EXPECT_EQ(programPath, "A:\\SETUP.EXE");
  test = TestExtractSelfExtractor(programPath, "");
  UnmapDiskSet();
  EXPECT_FALSE(test.passed);
  EXPECT_EQ(test.problem, "Please insert disk 3 in drive A:. (disk 3 of the set is missing: there is no folder " +
                              dir.File("disk3") + ")");
}

// A disk prompt is answered only for a disk a set can have: a number past the last label
// (or one that would wrap around to a small one) is left to the run's own answer.
TEST(SpanWriter, DiskPromptsAreAnsweredOnlyForNumbersASetCanHave) {
  TempDir dir;
  SpanOptions span;
  span.diskSize = kStubAndTexts + 5 + 1000;  // the program and 1000 bytes on disk 1
  SpannedSet set;
  std::string error, listing;
  ASSERT_TRUE(BuildSpannedSet(Stub(), ZipOf(kSource, ""), SfxOptions(), span, &set, &error)) << error;
  WrittenFiles written;
  ASSERT_TRUE(WriteDiskFolders(set, dir.File("SETUP.EXE"), false, &written, &listing, &error)) << error;
  written.Keep();
  std::string programPath;
  ASSERT_TRUE(ProgramPathForSet(dir.File("disk1/SETUP.EXE"), &programPath, &error)) << error;
  ASSERT_TRUE(OpenSelfExtractorSession(programPath, &error)) << error;  // the stored texts for the prompts
  const struct {
    const char* text;
    UINT type;
    int answer;
  } cases[] = {
      {"Please insert disk 2 in drive A:.", MB_OKCANCEL, IDOK},
      {"The disk in the drive appears to be\nmissing or has an incorrect label.\nInsert disk number 2.",
       MB_ABORTRETRYIGNORE, IDRETRY},
      {"Please insert disk 999 in drive A:.", MB_OKCANCEL, IDCANCEL},  // a label can name it; no folder holds it
      {"Please insert disk 1000 in drive A:.", MB_OKCANCEL, 0},
      {"Please insert disk 4294967297 in drive A:.", MB_OKCANCEL, 0},  // 2^32 + 1
      {"The disk in the drive appears to be\nmissing or has an incorrect label.\nInsert disk number 65537.",
       MB_ABORTRETRYIGNORE, 0},
      {"Please insert disk  2 in drive A:.", MB_OKCANCEL, 0},  // not the stored text's form
  };
  for (const auto& c : cases) {
    RecordedBox box{nullptr, "Tarvex Self-Extractor", c.text, c.type, 0};
    EXPECT_EQ(AnswerDiskPrompt(box), c.answer) << c.text;
  }
  CloseSession();
  UnmapDiskSet();
}
