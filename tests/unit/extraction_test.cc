// Whole extraction runs through the host platform: the walk's action per record
// signature, read errors of truncated archives, entry output (batches, methods, CRC, file
// times), the overwrite question, folder entries, the password check, progress and status
// calls, and abort polling. Archives come from the test ZIP writer and from Info-ZIP.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/abort_point.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "platform/host/host_drives.h"
#include "platform/host/host_memory.h"
#include "platform/host/host_ui.h"
#include "unit/encrypted_fixtures.h"
#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
const char kInvalidHeader[] = "Invalid ZIP header.  Possible cause: file transfer error.";
const char kDamaged[] =
    "Zip file is damaged, truncated, or has been changed since it was created.   If you downloaded this file, try "
    "downloading again.";
const char kNameTooLong[] =
    "Zip contains filenames longer than are allowed by\nWindows. Tarvex Self-Extractor cannot process this\nZip "
    "file.";
const UINT kErrorBox = MB_OK | MB_ICONERROR;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string Text(size_t n, uint32_t seed) {
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245 + 12345;
    text.push_back(static_cast<char>('a' + (seed >> 16) % 26));
  }
  return text;
}

void ExpectEndedWith(const RunResult& run, const std::string& text) {
  EXPECT_EQ(run.code, 2);
  ASSERT_FALSE(run.boxes.empty());
  const RecordedBox& box = run.boxes.back();
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, "Tarvex Self-Extractor");
  EXPECT_EQ(box.type, kErrorBox);
  EXPECT_EQ(box.owner, kTestMainWindow);
}

// Lines of the host UI log that start with prefix.
std::vector<std::string> UiLines(const RunResult& run, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : run.ui)
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  return lines;
}

int AbortQuestions(const RunResult& run) {
  int count = 0;
  for (const RecordedBox& box : run.boxes) count += box.text == "Abort unzip operation?";
  return count;
}

void AppendBytes(std::vector<uint8_t>* to, const std::vector<uint8_t>& bytes) {
  to->insert(to->end(), bytes.begin(), bytes.end());
}

// Where the central directory starts in an archive without a comment.
size_t CentralOffset(const std::vector<uint8_t>& zip) {
  const uint8_t* end = zip.data() + zip.size() - 22;
  return end[16] | end[17] << 8 | end[18] << 16 | static_cast<size_t>(end[19]) << 24;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// The walk over a single archive.

TEST_F(ExtractionTest, ExtractsEveryEntryAndStopsAfterTheEndRecordsComment) {
  std::string readme = Text(3000, 1);
  std::string data(70000, '\x01');
  TestArchiveOptions options;
  options.comment = "archive comment";
  std::vector<uint8_t> zip = MakeZip(
      {MakeEntry("docs/", "", 0), MakeEntry("docs/readme.txt", readme), MakeEntry("data.bin", data, 0)}, options);
  size_t end = zip.size();
  // Bytes after the comment are never read: anything may follow.
  AppendBytes(&zip, Bytes("PK\x03\x04 not a record"));
  RunResult run = Run(zip);
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(run.fileCount, 2);
  EXPECT_EQ(ReadOnC("OUT/docs/readme.txt"), readme);
  EXPECT_EQ(ReadOnC("OUT/data.bin"), data);
  EXPECT_EQ(run.archivePosition, static_cast<long>(end));
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/data.bin", "OUT/docs/", "OUT/docs/readme.txt"}));
}

TEST_F(ExtractionTest, RecordSignaturesBeforeTheFirstEntry) {
  struct Case {
    const char* what;
    std::vector<uint8_t> prefix;
    bool spanned;
    int code;
  } cases[] = {
      {"temporary spanning marker, single", {0x50, 0x4B, 0x30, 0x30}, false, 0},
      {"temporary spanning marker, spanned", {0x50, 0x4B, 0x30, 0x30}, true, 0},
      {"spanning signature, single", {0x50, 0x4B, 0x07, 0x08}, false, 2},
      {"spanning signature, spanned", {0x50, 0x4B, 0x07, 0x08}, true, 0},
      {"garbage, single", Bytes("ABCD"), false, 2},
      {"garbage, spanned: passed over four bytes at a time", Bytes("ABCDEFGH"), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    TestArchiveOptions options;
    options.prefix = c.prefix;
    std::vector<uint8_t> zip = MakeZip({MakeEntry("a.txt", "alpha")}, options);
    // A spanned set is read from its disk: drive A: holds disk 1 with the segment file.
    std::string path = ArchivePath();
    if (c.spanned) {
      std::string disk = dir_.File("disk1");
      std::filesystem::create_directories(disk);
      WriteBytes(disk + "/SETUP.EXE", zip);
      SetHostDrive('A', disk, DRIVE_REMOVABLE, "PKBACK# 001");
      path = "A:\\SETUP.EXE";
    } else {
      WriteBytes(path, zip);
    }
    RunSetup setup;
    setup.overwriteAll = true;
    setup.beforeRun = [&] { CurrentRun.spanned = CurrentRun.exeNames = c.spanned; };
    RunResult run = RunFile(path, setup);
    EXPECT_EQ(run.code, c.code);
    if (c.code == 0) {
      EXPECT_TRUE(run.boxes.empty());
      EXPECT_EQ(ReadOnC("OUT/a.txt"), "alpha");
    } else {
      ExpectEndedWith(run, kInvalidHeader);
      EXPECT_FALSE(ExistsOnC("OUT"));
    }
  }
}

// An end record that counts no entries, put in front of the archive's first entry, would
// end the walk at once as if the archive were complete: the directory still lists a.txt.
TEST_F(ExtractionTest, AnEndRecordBeforeTheListedEntriesIsDamage) {
  TestArchiveOptions options;
  options.prefix = {0x50, 0x4B, 0x05, 0x06};
  options.prefix.resize(22, 0);
  WriteBytes(ArchivePath(), MakeZip({MakeEntry("a.txt", "alpha")}, options));
  RunSetup setup;
  setup.overwriteAll = true;
  RunResult run = RunFile(ArchivePath(), setup);
  EXPECT_EQ(run.code, 2);
  ExpectEndedWith(run, kDamaged);
  EXPECT_FALSE(ExistsOnC("OUT/a.txt"));
}

TEST_F(ExtractionTest, SpannedWalkEndsAtTheFirstCentralRecord) {
  // The end record that follows is damaged; a spanned walk never reads it.
  std::vector<uint8_t> zip = MakeZip({MakeEntry("a.txt", "alpha"), MakeEntry("b.txt", "beta")});
  size_t central = zip.size() - 22 - 2 * (46 + 5);
  zip.resize(zip.size() - 10);
  std::string disk = dir_.File("disk1");
  std::filesystem::create_directories(disk);
  WriteBytes(disk + "/SETUP.ZIP", zip);
  SetHostDrive('A', disk, DRIVE_REMOVABLE, "PKBACK# 001");
  RunSetup setup;
  setup.beforeRun = [] { CurrentRun.spanned = true; };
  RunResult run = RunFile("A:\\SETUP.ZIP", setup);
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(run.fileCount, 2);
  EXPECT_EQ(run.archivePosition, static_cast<long>(central + 4));
}

// ---------------------------------------------------------------------------------------
// Spanned sets across disks: the user is asked for the next disk, "inserts" it (the
// chooser changes the drive's folder and label) and the walk reads on from its segment.

namespace {
std::string nextDiskFolder;
std::string nextDiskLabel;

// The next disk is inserted once; a prompt after that is answered by giving up.
int InsertNextDisk(const RecordedBox& box) {
  if ((box.type & 0xF) == MB_ABORTRETRYIGNORE) return IDABORT;
  if ((box.type & 0xF) != MB_OKCANCEL) return IDOK;
  if (HostPath("A:\\") == nextDiskFolder + "/") return IDCANCEL;
  SetHostDrive('A', nextDiskFolder, DRIVE_REMOVABLE, nextDiskLabel);
  return IDOK;
}

// Disk 1 (in drive A:) and disk 2 of a set of SETUP.ZIP segments below root, and the
// run's setting for them: the next disk is inserted at the first prompt.
RunSetup PlaceTwoDisks(const std::string& root, std::vector<uint8_t> first, std::vector<uint8_t> second) {
  std::string disk1 = root + "/disk1", disk2 = root + "/disk2";
  std::filesystem::create_directories(disk1);
  std::filesystem::create_directories(disk2);
  WriteBytes(disk1 + "/SETUP.ZIP", first);
  WriteBytes(disk2 + "/SETUP.ZIP", second);
  SetHostDrive('A', disk1, DRIVE_REMOVABLE, "PKBACK# 001");
  nextDiskFolder = disk2;
  nextDiskLabel = "PKBACK# 002";
  RunSetup setup;
  setup.chooser = InsertNextDisk;
  setup.beforeRun = [] { CurrentRun.spanned = true; };
  return setup;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  return std::vector<uint8_t>(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}
}  // namespace

TEST_F(ExtractionTest, SpannedSetChangesDisksWhereTheSegmentEnds) {
  std::string big = Text(5000, 7);
  std::vector<uint8_t> zip = MakeZip({MakeEntry("first.txt", "one", 0), MakeEntry("big.txt", big, 0),
                                      MakeEntry("last.txt", "three")});
  size_t bigData = 30 + 9 + 3 + 30 + 7;   // after first.txt and big.txt's header and name
  size_t afterBig = bigData + big.size();
  struct Case {
    const char* what;
    size_t cut;
  } cases[] = {
      {"a refill gets 700 of 2048 bytes", bigData + 2048 + 700},
      {"a refill gets nothing", bigData + 2048},
      {"a signature read gets nothing", afterBig},
      {"a local header read comes back short", afterBig + 4 + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A header read again on the next disk starts there from its beginning.
    size_t resume = c.cut == afterBig + 4 + 10 ? afterBig + 4 : c.cut;
    RunSetup setup = PlaceTwoDisks(dir_.path(), Slice(zip, 0, c.cut), Slice(zip, resume, zip.size()));
    setup.overwriteAll = true;
    RunResult run = RunFile("A:\\SETUP.ZIP", setup);
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_EQ(run.BoxTexts(), std::vector<std::string>{"Please insert disk 2 in drive A:."});
    EXPECT_EQ(ReadOnC("OUT/big.txt"), big);
    EXPECT_EQ(ReadOnC("OUT/last.txt"), "three");
  }
}

TEST_F(ExtractionTest, SpannedSetReportsAShortReadOnTheNextDisk) {
  std::vector<uint8_t> zip = MakeZip({MakeEntry("first.txt", "one", 0), MakeEntry("last.txt", "three", 0)});
  const size_t second = 30 + 9 + 3;  // last.txt's signature
  struct Case {
    const char* what;
    size_t cut;         // disk 1 ends here
    size_t resume;      // where disk 2 starts in the archive
    size_t nextLength;  // the bytes disk 2 holds from there
    ReadErrorSite site;
  } cases[] = {
      {"a signature read again gets 2 bytes", second, second, 2, kReadSiteSignatureNextDisk},
      {"a signature read again gets nothing", second, second, 0, kReadSiteSignatureNextDisk},
      {"a local header read again gets 10 bytes", second + 4 + 10, second + 4, 10, kReadSiteLocalHeaderNextDisk},
      // An empty segment ends the data where it stands; no further disk is asked for.
      {"entry data going on on an empty disk", second + 30 + 8 + 2, second + 30 + 8 + 2, 0, kReadSiteEntryData},
      {"entry data starting on an empty disk", second + 30 + 8, second + 30 + 8, 0, kReadSiteEntryData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunSetup setup = PlaceTwoDisks(dir_.path(), Slice(zip, 0, c.cut), Slice(zip, c.resume, c.resume + c.nextLength));
    setup.overwriteAll = true;
    RunResult run = RunFile("A:\\SETUP.ZIP", setup);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.error, ReadErrorText("A:\\SETUP.ZIP", c.site));
    EXPECT_EQ(ReadOnC("OUT/first.txt"), "one");
    EXPECT_FALSE(ExistsOnC("OUT/last.txt"));
  }
}

TEST_F(ExtractionTest, SpannedSetSkipsAnEntryWhoseDataEndsOnTheNextDisk) {
  // The user keeps big.txt; its data runs on to disk 2 (with a descriptor after it in one
  // case), and the walk goes on at the record after it there, not inside its data.
  std::string big = Text(5000, 3);
  for (bool descriptor : {false, true}) {
    SCOPED_TRACE(descriptor ? "with a descriptor" : "without a descriptor");
    std::filesystem::remove_all(OnDriveC("OUT"));
    std::filesystem::create_directories(OnDriveC("OUT"));
    WriteBytes(OnDriveC("OUT/big.txt"), std::vector<uint8_t>{'o', 'l', 'd'});
    TestEntry bigEntry = MakeEntry("big.txt", big, 0);
    bigEntry.descriptor = descriptor;
    std::vector<uint8_t> zip = MakeZip({bigEntry, MakeEntry("last.txt", "three")});
    // Inside big.txt's data, 3999 bytes before its end: a walk that went on inside the
    // data would read it four bytes at a time and miss the next record.
    const size_t cut = 30 + 7 + 1001;
    RunSetup setup = PlaceTwoDisks(dir_.path(), Slice(zip, 0, cut), Slice(zip, cut, zip.size()));
    setup.answers = {IDNO};  // keep the existing big.txt
    RunResult run = RunFile("A:\\SETUP.ZIP", setup);
    EXPECT_EQ(run.code, 0) << run.error;
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[1].text, "Please insert disk 2 in drive A:.");
    EXPECT_EQ(ReadOnC("OUT/big.txt"), "old");
    EXPECT_EQ(ReadOnC("OUT/last.txt"), "three");
  }
}

// A disk that ends inside an encrypted entry: inside its encryption header the read is
// short (that read never changes disks); inside its data, in the disk's first block or
// after more than a block, the data goes on on disk 2 with the keys carried over.
TEST_F(ExtractionTest, SpannedSetEndsInsideAnEncryptedEntry) {
  std::string secret = Text(150000, 5);
  std::vector<uint8_t> zip = MakeZip({MakeEntry("first.txt", "one", 0), EncryptedEntry("secret.txt", secret, "pw", false, 0),
                                      MakeEntry("last.txt", "three", 0)});
  const size_t header = 30 + 9 + 3 + 30 + 10;  // secret.txt's encryption header
  struct Case {
    const char* what;
    size_t cut;
    bool whole;
  } cases[] = {
      {"inside the encryption header", header + 5, false},
      {"inside the data, in the first block", header + 12 + 700, true},
      {"inside the data, after more than a block", header + 12 + 100333, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunSetup setup = PlaceTwoDisks(dir_.path(), Slice(zip, 0, c.cut), Slice(zip, c.cut, zip.size()));
    setup.overwriteAll = true;
    setup.password = "pw";
    RunResult run = RunFile("A:\\SETUP.ZIP", setup);
    EXPECT_EQ(ReadOnC("OUT/first.txt"), "one");
    if (c.whole) {
      EXPECT_EQ(run.code, 0) << run.error;
      EXPECT_EQ(run.BoxTexts(), std::vector<std::string>{"Please insert disk 2 in drive A:."});
      EXPECT_EQ(ReadOnC("OUT/secret.txt"), secret);
      EXPECT_EQ(ReadOnC("OUT/last.txt"), "three");
    } else {
      EXPECT_EQ(run.code, 2);
      EXPECT_EQ(run.error, ReadErrorText("A:\\SETUP.ZIP", kReadSiteEncryptionHeader));
      EXPECT_FALSE(ExistsOnC("OUT/secret.txt"));
    }
  }
}

TEST_F(ExtractionTest, WalkGoesOnWhereTheEntrysRecordedDataEnds) {
  // Bytes after the end of a Deflate stream, in its last refill or in later ones, are
  // passed over: the next record is where the recorded size says.
  std::string text = Text(1000, 11);
  for (size_t trailing : {size_t{10}, size_t{3000}}) {
    SCOPED_TRACE(trailing);
    std::filesystem::remove_all(OnDriveC("OUT"));
    TestEntry entry = MakeEntry("t.txt", text);
    std::vector<uint8_t> data = DeflateRaw(text);
    ASSERT_LT(data.size() + trailing % 2048, 2048u);
    data.resize(data.size() + trailing, 0x55);
    entry.rawData = data;
    RunSetup setup;
    setup.overwriteAll = true;
    RunResult run = Run(MakeZip({entry, MakeEntry("next.txt", "next")}), setup);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(ReadOnC("OUT/t.txt"), text);
    EXPECT_EQ(ReadOnC("OUT/next.txt"), "next");
  }
}

// What is written is what the directory lists: a local entry hidden inside another's
// recorded data is never read, and a count of entries that differs from the end
// record's is damage.
TEST_F(ExtractionTest, OnlyTheEntriesTheDirectoryListsAreRead) {
  std::string text = Text(1000, 12);
  std::vector<uint8_t> hidden = MakeZip({MakeEntry("hidden.txt", "not listed", 0)});
  hidden.resize(30 + 10 + 10);
  TestEntry cover = MakeEntry("cover.txt", text);
  std::vector<uint8_t> data = DeflateRaw(text);
  data.insert(data.end(), hidden.begin(), hidden.end());
  cover.rawData = data;
  RunResult run = Run(MakeZip({cover}));
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/cover.txt"}));

  // The same two local entries, the directory listing only the first: no end record
  // counts two entries.
  std::vector<uint8_t> two = MakeZip({MakeEntry("a.txt", "a", 0), MakeEntry("b.txt", "b", 0)});
  std::vector<uint8_t> one = MakeZip({MakeEntry("a.txt", "a", 0)});
  size_t firstEntry = 30 + 5 + 1;
  std::vector<uint8_t> extra(two.begin() + firstEntry, two.begin() + 2 * firstEntry);
  one.insert(one.begin() + firstEntry, extra.begin(), extra.end());
  // the central record's and the end record's offsets moved by the inserted entry
  size_t end = one.size() - 22;
  uint32_t central = one[end + 16] | one[end + 17] << 8;
  central += static_cast<uint32_t>(extra.size());
  one[end + 16] = static_cast<uint8_t>(central);
  one[end + 17] = static_cast<uint8_t>(central >> 8);
  std::filesystem::remove_all(OnDriveC("OUT"));
  run = Run(one);
  ExpectEndedWith(run, "Zip file is damaged, truncated, or has been changed since it was created.   If you "
                       "downloaded this file, try downloading again.");
}

// A central record's entry comment follows its name and extra field; the next record is
// found after it, by the directory's check and by the walk alike.
TEST_F(ExtractionTest, EntryCommentsInTheDirectoryAreSteppedOver) {
  TestEntry first = MakeEntry("a.txt", "first");
  first.comment = "the first entry's comment";
  TestEntry second = MakeEntry("b.txt", "second", 0);
  second.comment = "x";
  RunResult run = Run(MakeZip({first, second, MakeEntry("c.txt", "third")}));
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/a.txt", "OUT/b.txt", "OUT/c.txt"}));
  EXPECT_EQ(ReadOnC("OUT/c.txt"), "third");
}

// The directory lists a last entry that the archive lacks: the end record's count shows
// it after the entries before it, and the name of a record no entry matched is held to
// the same limit as every name.
TEST_F(ExtractionTest, ARecordWithoutItsEntryIsCountedAndItsNameBounded) {
  struct Case {
    const char* what;
    std::string missingName;
    const char* ending;
  } cases[] = {
      {"a missing entry", "b.txt", kDamaged},
      {"a missing entry of a 201-byte name", std::string(201, 'n'), kNameTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    std::vector<uint8_t> zip = MakeZip({MakeEntry("a.txt", "a", 0), MakeEntry(c.missingName, "b", 0)});
    // The second local entry cut out, and the directory's offset moved back by its size.
    const size_t firstEntry = 30 + 5 + 1, secondEntry = 30 + c.missingName.size() + 1;
    const uint32_t central = static_cast<uint32_t>(CentralOffset(zip) - secondEntry);
    zip.erase(zip.begin() + firstEntry, zip.begin() + firstEntry + secondEntry);
    for (int i = 0; i < 4; ++i) zip[zip.size() - 22 + 16 + i] = static_cast<uint8_t>(central >> (8 * i));
    RunResult run = Run(zip);
    ExpectEndedWith(run, c.ending);
    EXPECT_EQ(ReadOnC("OUT/a.txt"), "a");
  }
}

// Behind a stub the directory's offsets may count from the archive's start or from the
// file's: with archiveStart set, entries of either kind are found in their records.
TEST_F(ExtractionTest, DirectoryOffsetsCountFromTheArchiveOrTheFile) {
  const std::vector<TestEntry> entries = {MakeEntry("a.txt", "first"), MakeEntry("b.txt", "second", 0)};
  const std::vector<uint8_t> stub(3000, 'S');
  TestArchiveOptions behindStub;
  behindStub.prefix = stub;
  std::vector<uint8_t> fromArchive = stub;
  AppendBytes(&fromArchive, MakeZip(entries));
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"offsets from the file's start", MakeZip(entries, behindStub)},
      {"offsets from the archive's start", fromArchive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunSetup setup;
    setup.archiveStart = static_cast<uint32_t>(stub.size());
    RunResult run = Run(c.file, setup);
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_EQ(ReadOnC("OUT/b.txt"), "second");
  }
}

// Zero sizes in a local header mean "after the data" only with the descriptor flag;
// without it they disagree with the directory, and nothing of the entry is written.
TEST_F(ExtractionTest, ZeroLocalSizesWithoutTheDescriptorFlagAreDamage) {
  TestEntry streamed = MakeEntry("a.txt", "content", 0);
  streamed.zeroLocalSizes = true;
  ASSERT_EQ(streamed.flags & 8, 0);
  RunResult run = Run(MakeZip({streamed}));
  ExpectEndedWith(run, kDamaged);
  EXPECT_TRUE(TreeOfC().empty());
}

// ---------------------------------------------------------------------------------------
// Read errors: a truncated archive ends the run with the site code of the failed read.

TEST_F(ExtractionTest, TruncatedArchiveReportsTheSiteCodeOfTheShortRead) {
  std::string stored = Text(3000, 2);
  std::vector<uint8_t> zip = MakeZip({MakeEntry("a.txt", stored, 0)});
  const size_t data = 30 + 5, central = data + stored.size(), end = central + 46 + 5;
  ASSERT_EQ(zip.size(), end + 22);
  std::vector<uint8_t> secret = MakeZip({EncryptedEntry("s.txt", "secret data", "pw")});

  struct Case {
    const char* what;
    const std::vector<uint8_t>* archive;
    size_t cut;
    ReadErrorSite site;
  } cases[] = {
      {"inside the entry's data", &zip, data + 100, kReadSiteEntryData},
      {"inside a local header", &zip, 4 + 10, kReadSiteLocalHeader},
      {"inside an entry name", &zip, 30 + 2, kReadSiteName},
      {"at a signature", &zip, central, kReadSiteSignature},
      {"inside a signature", &zip, central + 2, kReadSiteSignature},
      {"inside a central directory record", &zip, central + 4 + 20, kReadSiteCentralRecord},
      {"inside the end record", &zip, end + 4 + 5, kReadSiteEndRecord},
      {"inside an encryption header", &secret, 30 + 5 + 5, kReadSiteEncryptionHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSetup setup;
    setup.password = "pw";
    setup.overwriteAll = true;
    RunResult run = Run(std::vector<uint8_t>(c.archive->begin(), c.archive->begin() + c.cut), setup);
    ExpectEndedWith(run, ReadErrorText(ArchivePath(), c.site));
    EXPECT_EQ(run.boxes.size(), 1u);
  }
}

TEST_F(ExtractionTest, AbandonedRunGivesBackTheTablesOfTheBlockBeingDecoded) {
  // A dynamic block whose data ends on the file's end in its second refill: the read
  // error leaves while the block's tables are in use.
  std::string text = Text(30000, 12);
  std::vector<uint8_t> zip = MakeZip({MakeEntry("t.txt", text)});
  ASSERT_GT(zip.size(), 30u + 5 + 4096);
  zip.resize(30 + 5 + 3000);
  size_t blocksBefore = HostLocalBlocksInUse();
  RunResult run = Run(zip);
  ExpectEndedWith(run, ReadErrorText(ArchivePath(), kReadSiteEntryData));
  EXPECT_EQ(HostLocalBlocksInUse(), blocksBefore);
}

// ---------------------------------------------------------------------------------------
// Entry names of 200 and 201 bytes.

TEST_F(ExtractionTest, NamesOfUpTo200BytesAreTaken) {
  std::string name200(200, 'n');
  RunResult run = Run(MakeZip({MakeEntry(name200, "x")}));
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(ReadOnC("OUT/" + name200), "x");

  std::vector<uint8_t> longName = MakeZip({MakeEntry(std::string(201, 'n'), "x")});
  run = Run(longName);
  ExpectEndedWith(run, kNameTooLong);
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/" + name200}));

  // Only the central record's name is long: the directory disagrees with the entry,
  // which is not written.
  std::vector<uint8_t> shortLocal = MakeZip({MakeEntry("short.txt", "x")});
  std::vector<uint8_t> spliced(shortLocal.begin(), shortLocal.begin() + CentralOffset(shortLocal));
  spliced.insert(spliced.end(), longName.begin() + CentralOffset(longName), longName.end());
  std::filesystem::remove_all(OnDriveC("OUT"));
  run = Run(spliced);
  ExpectEndedWith(run, kDamaged);
  EXPECT_FALSE(ExistsOnC("OUT/short.txt"));
}

// Each entry is held against its central record before anything of it is written: the
// names written are the ones other tools list.
TEST_F(ExtractionTest, TheDirectoryMustAgreeWithEachEntryBeforeItIsWritten) {
  const std::vector<uint8_t> zip = MakeZip({MakeEntry("a.txt", "first"), MakeEntry("b.txt", "second")});
  const size_t central = CentralOffset(zip);
  const size_t secondRecord = central + 46 + 5;
  struct Case {
    const char* what;
    size_t at;      // the byte changed
    uint8_t value;  // its new value
  } cases[] = {
      {"a name", secondRecord + 46 + 0, 'c'},
      {"a method", secondRecord + 10, 0},
      {"a flag", secondRecord + 8, 1},
      {"a CRC", secondRecord + 16, 0},
      {"a compressed size", secondRecord + 20, 0},
      {"an uncompressed size", secondRecord + 24, 0},
      {"a local header's place", secondRecord + 42, 0},
      {"a name's length", secondRecord + 28, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    std::vector<uint8_t> changed = zip;
    ASSERT_NE(changed[c.at], c.value);
    changed[c.at] = c.value;
    RunResult run = Run(changed);
    ExpectEndedWith(run, kDamaged);
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/a.txt"}));
  }
  // The directory in another order than the entries: the second entry meets the first
  // record.
  std::vector<uint8_t> swapped = zip;
  std::vector<uint8_t> first(zip.begin() + central, zip.begin() + secondRecord);
  std::vector<uint8_t> second(zip.begin() + secondRecord, zip.begin() + zip.size() - 22);
  std::copy(second.begin(), second.end(), swapped.begin() + central);
  std::copy(first.begin(), first.end(), swapped.begin() + central + second.size());
  std::filesystem::remove_all(OnDriveC("OUT"));
  ExpectEndedWith(Run(swapped), kDamaged);
}

// ---------------------------------------------------------------------------------------
// Entry output: write batches, methods, the CRC check.

TEST_F(ExtractionTest, OutputLeavesIn2048ByteBatchesAndOnlyFullOnesCount) {
  // Every write is followed by abort polling: a queued click per write is answered No.
  struct Case {
    size_t size;
    uint32_t bytesDone;
    int writes;
  } cases[] = {{5000, 4096, 3}, {0, 0, 0}, {2048, 2048, 1}, {2049, 2048, 2}, {1, 0, 1}};
  for (uint16_t method : {0, 8}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.size) + " bytes, method " + std::to_string(method));
      std::string data = Text(c.size, static_cast<uint32_t>(c.size));
      RunSetup setup;
      setup.overwriteAll = true;
      setup.chooser = [](const RecordedBox&) { return IDNO; };
      setup.beforeRun = [] {
        for (int i = 0; i < 5; ++i) QueueHostMessage(kTestMainWindow, WM_LBUTTONDOWN);
      };
      RunResult run = Run(MakeZip({MakeEntry("f.bin", data, method)}), setup);
      EXPECT_EQ(run.code, 0);
      EXPECT_EQ(run.fileCount, 1);
      EXPECT_EQ(run.bytesDone, c.bytesDone);
      EXPECT_EQ(AbortQuestions(run), c.writes);
      EXPECT_EQ(ReadOnC("OUT/f.bin"), data);
    }
  }
}

TEST_F(ExtractionTest, UnsupportedMethodFailsOnlyWhenThereIsData) {
  TestEntry empty = MakeEntry("empty.dat", "", 12);
  RunResult run = Run(MakeZip({empty}));
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(run.fileCount, 1);
  EXPECT_TRUE(ExistsOnC("OUT/empty.dat"));

  TestEntry one = MakeEntry("one.dat", "z", 12);
  std::filesystem::remove_all(OnDriveC("OUT"));
  run = Run(MakeZip({one}));
  ExpectEndedWith(run, "Unsupported compression method");
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/"}));
}

TEST_F(ExtractionTest, BadCrcNamesTheComputedValueThenTheStoredOne) {
  TestEntry entry = MakeEntry("hello.txt", "hello");
  entry.crc = 0x0000ABCD;
  RunResult run = Run(MakeZip({entry, MakeEntry("after.txt", "never")}));
  ExpectEndedWith(run, "ZIP damaged: file C:\\OUT\\hello.txt: Bad CRC 3610a686 (should be 0000abcd).  Possible "
                       "cause: file transfer error.");
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/"}));  // the new file is removed
  EXPECT_EQ(run.fileCount, 1);
}

// Data that gives more or less than the entry's recorded size ends the run with a message
// naming the file, before anything of it takes the target's place: a 1 MB entry recorded
// as 1000 bytes writes no more than that, whatever its stream would give.
TEST_F(ExtractionTest, DataBeyondOrShortOfTheRecordedSizeIsDamage) {
  std::string big(1 << 20, 'z');
  struct Case {
    const char* what;
    uint16_t method;
    uint32_t recorded;
  } cases[] = {
      {"deflated, recorded smaller", 8, 1000},
      {"deflated, recorded larger", 8, (1 << 20) + 1},
      {"deflated, recorded as nothing", 8, 0},
      {"stored, recorded smaller", 0, 1000},
      {"stored, recorded larger", 0, (1 << 20) + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    TestEntry entry = MakeEntry("big.bin", big, c.method);
    entry.uncompressedSize = c.recorded;
    RunResult run = Run(MakeZip({entry}));
    ExpectEndedWith(run, "ZIP damaged: file C:\\OUT\\big.bin: its data does not match its recorded size.  Possible "
                         "cause: file transfer error.");
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/"}));
    EXPECT_LE(run.bytesDone, c.recorded);
  }
}

// A file that was there stays as it was when its entry fails, whatever the failure; an
// entry that passes replaces it.
TEST_F(ExtractionTest, AFailedEntryLeavesTheFileItWasToReplace) {
  std::string text = Text(20000, 13);
  TestEntry badCrc = MakeEntry("keep.txt", text);
  badCrc.crc = 0x1234;
  TestEntry tooLong = MakeEntry("keep.txt", text);
  tooLong.uncompressedSize = 100;
  std::vector<uint8_t> cut = MakeZip({MakeEntry("keep.txt", text)});
  cut.resize(30 + 8 + 500);
  struct Case {
    const char* what;
    std::vector<uint8_t> archive;
    std::vector<int> answers;
    std::function<void()> beforeRun;
  } cases[] = {
      {"bad CRC", MakeZip({badCrc}), {}, nullptr},
      {"data beyond its size", MakeZip({tooLong}), {}, nullptr},
      {"read error", cut, {}, nullptr},
      {"abort", MakeZip({MakeEntry("keep.txt", text, 0)}), {IDYES},
       [] { QueueHostMessage(kTestMainWindow, WM_LBUTTONDOWN, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    std::filesystem::create_directories(OnDriveC("OUT"));
    WriteBytes(OnDriveC("OUT/keep.txt"), {'o', 'l', 'd'});
    RunSetup setup;
    setup.overwriteAll = true;
    setup.answers = c.answers;
    setup.beforeRun = c.beforeRun;
    RunResult run = Run(c.archive, setup);
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(ReadOnC("OUT/keep.txt"), "old");
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/keep.txt"}));
  }
  RunSetup setup;
  setup.overwriteAll = true;
  EXPECT_EQ(Run(MakeZip({MakeEntry("keep.txt", text)}), setup).code, 0);
  EXPECT_EQ(ReadOnC("OUT/keep.txt"), text);
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/keep.txt"}));
}

TEST_F(ExtractionTest, ReadOnlyExistingFileCannotBeCreated) {
  std::filesystem::create_directories(OnDriveC("OUT"));
  WriteBytes(OnDriveC("OUT/ro.txt"), Bytes("old"));
  chmod(OnDriveC("OUT/ro.txt").c_str(), 0444);
  RunSetup setup;
  setup.overwriteAll = true;
  RunResult run = Run(MakeZip({MakeEntry("ro.txt", "new")}), setup);
  ExpectEndedWith(run, "Can't create output file: C:\\OUT\\ro.txt");
  EXPECT_EQ(ReadOnC("OUT/ro.txt"), "old");
}

// A write that fails, or that the system cuts short, names the output file; a file size
// limit makes both (the second batch gets part of its bytes through, or none).
TEST_F(ExtractionTest, FailedAndShortWritesNameTheOutputFile) {
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  // No byte, a write refused at a batch's edge, one cut short inside the second batch,
  // and the entry's last write (bytes 8192 to 10000) cut short.
  for (rlim_t limit : {rlim_t{0}, rlim_t{2048}, rlim_t{3000}, rlim_t{9000}}) {
    SCOPED_TRACE(limit);
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunSetup setup;
    setup.beforeRun = [limit] {
      struct rlimit lowered;
      getrlimit(RLIMIT_FSIZE, &lowered);
      lowered.rlim_cur = limit;
      setrlimit(RLIMIT_FSIZE, &lowered);
    };
    RunResult run = Run(MakeZip({MakeEntry("big.bin", std::string(10000, 'b'), 0)}), setup);
    setrlimit(RLIMIT_FSIZE, &before);
    ExpectEndedWith(run, "Error writing to C:\\OUT\\big.bin.  Possible cause: disk full.");
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/"}));
  }
  signal(SIGXFSZ, previous);
}

// ---------------------------------------------------------------------------------------
// File times: DOS fields out of range are held at the nearest valid value; a date the
// platform cannot convert leaves the time unset.

TEST_F(ExtractionTest, FileTimesAreClampedFieldByField) {
  const char* zone = getenv("TZ");
  std::string savedZone = zone ? zone : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  const time_t before = time(nullptr);
  struct Case {
    uint16_t time, date;
    const char* expected;  // "" when the time stays unset
  } cases[] = {
      {0x6000, 0x5A21, "2025-01-01 12:00:00"},
      {0xFFFF, 0x5A21, "2025-01-01 23:59:58"},
      {0x6000, 0x5A00, "2025-01-01 12:00:00"},  // day 0, month 0
      {0x6000, 0x5BE5, "2025-12-05 12:00:00"},  // month 15
      {0x6000, 0x5A5E, ""},                     // 30 February
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TestEntry entry = MakeEntry("t.txt", "time");
    entry.time = c.time;
    entry.date = c.date;
    RunSetup setup;
    setup.overwriteAll = true;
    RunResult run = Run(MakeZip({entry}), setup);
    EXPECT_EQ(run.code, 0);
    if (*c.expected) {
      EXPECT_EQ(ModificationTimeUtc(OnDriveC("OUT/t.txt")), c.expected);
    } else {
      struct stat info;
      ASSERT_EQ(stat(OnDriveC("OUT/t.txt").c_str(), &info), 0);
      EXPECT_GE(info.st_mtime, before);
    }
  }
  if (zone) setenv("TZ", savedZone.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// ---------------------------------------------------------------------------------------
// The overwrite question.

TEST_F(ExtractionTest, OverwriteQuestionShowsTheOutputPath) {
  std::filesystem::create_directories(OnDriveC("OUT"));
  struct Case {
    int answer;
    int code;
    const char* content;
    int32_t fileCount;
  } cases[] = {{IDYES, 0, "new", 2}, {IDNO, 0, "old", 1}, {IDCANCEL, 1, "old", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    WriteBytes(OnDriveC("OUT/a.txt"), Bytes("old"));
    std::filesystem::remove(OnDriveC("OUT/b.txt"));
    RunSetup setup;
    setup.answers = {c.answer};
    RunResult run = Run(MakeZip({MakeEntry("a.txt", "new"), MakeEntry("b.txt", "bee")}), setup);
    EXPECT_EQ(run.code, c.code);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "File C:\\OUT\\a.txt already exists.  Overwrite file?");
    EXPECT_EQ(run.boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(run.boxes[0].caption, "Tarvex Self-Extractor");
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(ReadOnC("OUT/a.txt"), c.content);
    EXPECT_EQ(ExistsOnC("OUT/b.txt"), c.code == 0);
    EXPECT_EQ(run.fileCount, c.fileCount);
  }
}

// "Yes to all" and "No to all" answer every later question of the run; the next run asks
// again. Any answer the question does not offer (a dialog that could not be made) cancels.
TEST_F(ExtractionTest, ToAllAnswersHoldForTheRestOfTheRun) {
  std::filesystem::create_directories(OnDriveC("OUT"));
  struct Case {
    const char* name;
    std::vector<int> answers;
    int leftFromEarlierRun;  // the standing answer an earlier run ended with
    int code;
    size_t questions;
    std::string contents;  // a, b and c afterwards; d never existed
  } cases[] = {
      {"yes to all", {IDC_YESTOALL}, 0, 0, 1, "AAA BBB CCC"},
      {"no to all", {IDC_NOTOALL}, 0, 0, 1, "old old old"},
      {"no, then yes to all", {IDNO, IDC_YESTOALL}, 0, 0, 2, "old BBB CCC"},
      {"yes, then no to all", {IDYES, IDC_NOTOALL}, 0, 0, 2, "AAA old old"},
      {"an earlier run's answer does not stand", {IDYES, IDNO, IDYES}, IDC_NOTOALL, 0, 3, "AAA old CCC"},
      {"an answer not offered", {-1}, 0, 1, 1, "old old old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"a", "b", "c"}) WriteBytes(OnDriveC(std::string("OUT/") + name), Bytes("old"));
    std::filesystem::remove(OnDriveC("OUT/d"));
    RunSetup setup;
    setup.answers = c.answers;
    setup.beforeRun = [&c] { CurrentRun.standingAnswer = c.leftFromEarlierRun; };
    RunResult run = Run(MakeZip({MakeEntry("a", "AAA"), MakeEntry("b", "BBB"), MakeEntry("c", "CCC"),
                                 MakeEntry("d", "DDD")}),
                        setup);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.boxes.size(), c.questions);
    EXPECT_EQ(ReadOnC("OUT/a") + " " + ReadOnC("OUT/b") + " " + ReadOnC("OUT/c"), c.contents);
    EXPECT_EQ(ExistsOnC("OUT/d"), c.code == 0);
  }
}

TEST_F(ExtractionTest, AnsweringNoSkipsEncryptionHeaderAndDescriptorToo) {
  std::filesystem::create_directories(OnDriveC("OUT"));
  for (const char* name : {"plain.txt", "secret.txt", "streamed.txt"}) WriteBytes(OnDriveC(std::string("OUT/") + name), Bytes("old"));
  TestEntry streamed = MakeEntry("streamed.txt", Text(4000, 3));
  streamed.flags = 8;
  streamed.descriptor = true;
  std::vector<uint8_t> zip = MakeZip({MakeEntry("plain.txt", Text(3000, 4)),
                                      EncryptedEntry("secret.txt", Text(3000, 5), "pw", true), streamed,
                                      MakeEntry("new.txt", "fresh")});
  RunSetup setup;
  setup.answers = {IDNO, IDNO, IDNO};
  RunResult run = Run(zip, setup);  // no password: an encrypted entry that is skipped needs none
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(run.boxes.size(), 3u);
  EXPECT_EQ(run.fileCount, 1);
  for (const char* name : {"plain.txt", "secret.txt", "streamed.txt"}) EXPECT_EQ(ReadOnC(std::string("OUT/") + name), "old");
  EXPECT_EQ(ReadOnC("OUT/new.txt"), "fresh");
}

// ---------------------------------------------------------------------------------------
// Folder entries.

TEST_F(ExtractionTest, FolderEntriesMakeFoldersAndSkipOnlyDataOfSizeZero) {
  TestEntry plain = MakeEntry("docs/sub/", "", 0);
  TestEntry withData = MakeEntry("more/", "", 0);
  withData.rawData = std::vector<uint8_t>{0x03, 0x00};
  withData.compressedSize = 2;
  withData.uncompressedSize = 0;
  RunResult run = Run(MakeZip({plain, withData, MakeEntry("more/file.txt", "inside")}));
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.fileCount, 1);
  EXPECT_EQ(TreeOfC(),
            (std::vector<std::string>{"OUT/", "OUT/docs/", "OUT/docs/sub/", "OUT/more/", "OUT/more/file.txt"}));

  // With an uncompressed size too the data is passed over: a folder writes nothing.
  TestEntry sized = MakeEntry("odd/", "", 0);
  sized.rawData = std::vector<uint8_t>{0x03, 0x00, 0x00, 0x00};
  sized.uncompressedSize = 4;
  run = Run(MakeZip({sized}));
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(ExistsOnC("OUT/odd"));
}

// A skip too long for a signed 32-bit seek ends at the end of the file: the walk never
// goes back, nor stays put and reads the skipped data as the next record.
TEST_F(ExtractionTest, SkipsPastTheEndOfTheFileEndInAShortRead) {
  std::vector<uint8_t> hidden = MakeZip({MakeEntry("hidden.txt", "not listed", 0)});
  hidden.resize(30 + 10 + 10);  // its local header, name and data
  for (uint32_t size : {0x80000000u, 0x80000001u, 0xFFFFFFFEu}) {
    SCOPED_TRACE(size);
    std::filesystem::remove_all(OnDriveC("OUT"));
    TestEntry folder = MakeEntry("d/", "", 0);
    folder.rawData = hidden;
    folder.compressedSize = size;
    folder.uncompressedSize = 0;
    RunResult run = Run(MakeZip({folder}));
    ExpectEndedWith(run, ReadErrorText(ArchivePath(), kReadSiteSignature));
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/d/"}));
  }
}

// ---------------------------------------------------------------------------------------
// The password check: after the folders and the overwrite question, before the file.

TEST_F(ExtractionTest, PasswordIsCheckedBeforeTheFileIsCreated) {
  std::string secret = Text(5000, 6);
  struct Case {
    const char* password;
    const char* message;  // "" when the entry is extracted
  } cases[] = {
      {"", "No password specified"},
      {"wrong", "Incorrect password specified"},
      {"pw", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    std::filesystem::remove_all(OnDriveC("OUT"));
    std::filesystem::create_directories(OnDriveC("OUT"));
    WriteBytes(OnDriveC("OUT/old.txt"), Bytes("old"));
    RunSetup setup;
    setup.password = c.password;
    setup.answers = {IDYES};
    RunResult run = Run(MakeZip({EncryptedEntry("old.txt", "replaced", "pw"),
                                 EncryptedEntry("sub/secret.txt", secret, "pw")}),
                        setup);
    if (*c.message) {
      ExpectEndedWith(run, c.message);
      EXPECT_EQ(run.boxes.size(), 2u);  // the overwrite question, then the message
      EXPECT_EQ(ReadOnC("OUT/old.txt"), "old");
      EXPECT_FALSE(ExistsOnC("OUT/sub"));
    } else {
      EXPECT_EQ(run.code, 0);
      EXPECT_EQ(ReadOnC("OUT/old.txt"), "replaced");
      EXPECT_EQ(ReadOnC("OUT/sub/secret.txt"), secret);
    }
  }

  // The second entry's folder is made before its password fails.
  RunSetup setup;
  setup.password = "wrong";
  RunResult run = Run(MakeZip({EncryptedEntry("sub2/secret.txt", secret, "pw")}), setup);
  ExpectEndedWith(run, "Incorrect password specified");
  EXPECT_TRUE(ExistsOnC("OUT/sub2"));
  EXPECT_FALSE(ExistsOnC("OUT/sub2/secret.txt"));
}

TEST_F(ExtractionTest, DescriptorEntriesAreCheckedAgainstTheTimeByte) {
  std::string data = Text(3000, 8);
  ASSERT_NE(Crc32Of(data) >> 24, 0x60u);  // the CRC's high byte differs from the time's
  TestEntry byTime = EncryptedEntry("time.txt", data, "pw", /*descriptor=*/true);
  RunSetup setup;
  setup.password = "pw";
  RunResult run = Run(MakeZip({byTime, MakeEntry("after.txt", "after")}), setup);
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(ReadOnC("OUT/time.txt"), data);
  EXPECT_EQ(ReadOnC("OUT/after.txt"), "after");

  // The same entry marked as without a descriptor is tested against its CRC and fails.
  TestEntry byCrc = byTime;
  byCrc.flags = 1;
  byCrc.descriptor = false;
  setup.overwriteAll = true;
  run = Run(MakeZip({byCrc}), setup);
  ExpectEndedWith(run, "Incorrect password specified");
}

TEST_F(ExtractionTest, EncryptedEntriesStoredOrOfOnlyTheirHeader) {
  std::string data = Text(5000, 13);
  TestEntry headerOnly = EncryptedEntry("empty.txt", "", "pw", false, 0);
  ASSERT_EQ(headerOnly.rawData->size(), 12u);
  RunSetup setup;
  setup.password = "pw";
  RunResult run = Run(MakeZip({headerOnly, EncryptedEntry("stored.txt", data, "pw", false, 0)}), setup);
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(run.fileCount, 2);
  EXPECT_TRUE(ExistsOnC("OUT/empty.txt"));
  EXPECT_EQ(ReadOnC("OUT/empty.txt"), "");
  EXPECT_EQ(ReadOnC("OUT/stored.txt"), data);
}

TEST_F(ExtractionTest, ArchivesEncryptedByInfoZip) {
  struct Case {
    const char* what;
    std::vector<uint8_t> archive;
    const char* password;
    const char* name;
  } cases[] = {
      {"zipcloak, check byte from the CRC", std::vector<uint8_t>(SecretZip, SecretZip + sizeof SecretZip), "secret",
       "OUT/data.txt"},
      {"zip -P from a pipe, with a data descriptor", std::vector<uint8_t>(PipedZip, PipedZip + sizeof PipedZip), "pw",
       "OUT/-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSetup setup;
    setup.password = c.password;
    RunResult run = Run(c.archive, setup);
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_EQ(run.fileCount, 1);
    EXPECT_TRUE(ExistsOnC(c.name));
  }
  EXPECT_EQ(ReadOnC("OUT/-"), "Streamed through a pipe, so the sizes and the CRC follow the data.\n");
  EXPECT_EQ(ReadOnC("OUT/data.txt").size(), 3000u);
}

// ---------------------------------------------------------------------------------------
// Progress and status calls.

TEST_F(ExtractionTest, MeterMovesOncePer64KiBAndStatusShowsOnlyWhileItIsHidden) {
  std::vector<uint8_t> zip = MakeZip({MakeEntry("big.bin", Text(70000, 9), 0)});
  RunSetup setup;
  setup.totalSize = 200000;
  setup.meterVisible = true;
  RunResult run = Run(zip, setup);
  EXPECT_EQ(run.code, 0);
  std::vector<std::string> moves = UiLines(run, "send ");
  EXPECT_EQ(moves, std::vector<std::string>{"send 201 1026 32 0"});
  EXPECT_TRUE(UiLines(run, "text ").empty());
  auto at = std::find(run.ui.begin(), run.ui.end(), "send 201 1026 32 0");
  ASSERT_LE(at + 3, run.ui.end());
  EXPECT_EQ(*(at + 1), "invalidate 201");
  EXPECT_EQ(*(at + 2), "update");

  // Before the overwrite question the bar shows how far the run has come.
  setup.answers = {IDNO};
  run = Run(MakeZip({MakeEntry("first.bin", Text(70000, 9), 0), MakeEntry("big.bin", "again")}), setup);
  EXPECT_EQ(UiLines(run, "send "), (std::vector<std::string>{"send 201 1026 32 0", "send 201 1026 34 0"}));
  EXPECT_EQ(run.ui.back().substr(0, 6), "cursor");
  EXPECT_EQ(run.boxes.size(), 1u);

  setup.meterVisible = false;
  setup.overwriteAll = true;
  run = Run(zip, setup);
  EXPECT_TRUE(UiLines(run, "send ").empty());
  EXPECT_EQ(UiLines(run, "text "), std::vector<std::string>{"text 109 Unzipping big.bin"});
  EXPECT_EQ(UiLines(run, "invalidate 109").size(), 1u);
  EXPECT_EQ(UiLines(run, "invalidate 201").size(), 1u);  // the bar is repainted, hidden or not
}

// ---------------------------------------------------------------------------------------
// Abort polling after every write.

TEST_F(ExtractionTest, ClicksAndKeysInTheDialogAskWhetherToAbort) {
  const HWND elsewhere = reinterpret_cast<HWND>(static_cast<intptr_t>(0x777));
  std::string data = Text(5000, 10);
  struct Case {
    const char* what;
    HWND window;
    UINT message;
    LPARAM lParam;
    int answer;
    int code;
    int questions;
  } cases[] = {
      {"click in the dialog, Yes", kTestMainWindow, WM_LBUTTONDOWN, 0, IDYES, kAbortCancelled, 1},
      {"click in the dialog, No", kTestMainWindow, WM_LBUTTONDOWN, 0, IDNO, 0, 1},
      {"key press, Yes", kTestMainWindow, WM_KEYDOWN, 0, IDYES, kAbortCancelled, 1},
      {"character with bit 31 clear", kTestMainWindow, WM_CHAR, 0x001E0001, IDYES, 0, 0},
      {"character with bit 31 set", kTestMainWindow, WM_CHAR, static_cast<LPARAM>(0xC01E0001u), IDYES,
       kAbortCancelled, 1},
      {"click in another window", elsewhere, WM_LBUTTONDOWN, 0, IDYES, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunSetup setup;
    setup.overwriteAll = true;
    setup.answers = {c.answer};
    setup.beforeRun = [&] { QueueHostMessage(c.window, c.message, 0, c.lParam); };
    RunResult run = Run(MakeZip({MakeEntry("f.bin", data, 0)}), setup);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(AbortQuestions(run), c.questions);
    EXPECT_EQ(run.boxes.size(), static_cast<size_t>(c.questions));  // no message after an abort
    if (c.questions) {
      EXPECT_EQ(run.boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    }
    // An aborted entry leaves nothing; a finished one is whole.
    EXPECT_EQ(ExistsOnC("OUT/f.bin"), c.code == 0);
    if (c.code == 0) EXPECT_EQ(ReadOnC("OUT/f.bin"), data);
    EXPECT_EQ(TreeOfC().size(), c.code ? 1u : 2u) << "no temporary file stays";
  }
}

TEST_F(ExtractionTest, OtherMessagesAreDispatchedAndCursorMessagesShowTheWaitCursor) {
  RunSetup setup;
  setup.beforeRun = [] {
    QueueHostMessage(kTestMainWindow, 0x000F);  // WM_PAINT
    QueueHostMessage(kTestMainWindow, WM_MOUSEMOVE);
  };
  RunResult run = Run(MakeZip({MakeEntry("f.txt", "data")}), setup);
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(UiLines(run, "dispatch "), std::vector<std::string>{"dispatch 15"});
  auto dispatched = std::find(run.ui.begin(), run.ui.end(), "dispatch 15");
  ASSERT_NE(dispatched, run.ui.end());
  EXPECT_EQ(*(dispatched + 1), "cursor");
}
