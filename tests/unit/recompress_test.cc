// ZIP archives in compression methods the stub does not decode, as the tools that write
// them make them: built into a self-extractor on the command line, verified, and
// extracted to the very bytes and times zipped; Deflate64 is refused by name. Encrypted
// entries are opened with the password and sealed again in their own kind, and refused
// by name without it. An entry that decodes past its recorded size is refused, bounded
// in memory, and nothing is written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "builder/zip/aes_fields.h"
#include "builder/zip/zip_rewrite.h"
#include "unit/builder_line.h"
#include "unit/exit_guard.h"
#include "unit/memory_limit.h"
#include "unit/round_trip.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
namespace fs = std::filesystem;

struct CommandRun {
  int status;
  std::string out, err;
};

CommandRun RunBuilder(const std::vector<std::string>& words) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CommandRun run;
  run.status = RunBuilderLine(words);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

bool HasTool(const std::string& name) { return system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Runs a shell script inside folder; its exit status.
int RunScript(const std::string& folder, const std::string& script) {
  WriteText(folder + "/../make.sh", script);
  return system(("cd \"" + folder + "\" && timeout 120 sh ../make.sh >/dev/null 2>&1").c_str());
}

// Files of every kind a method meets: repeated, structured, random and empty, with times
// on even seconds, which DOS times hold.
const Tree& Sources() {
  static const Tree tree = [] {
    std::string notes, noise(60000, '\0');
    for (int i = 0; i < 4000; ++i) notes += "line " + std::to_string(i * 7919 % 1000) + " of the notes\n";
    uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    return Tree{{"readme.txt", std::string(3000, 'r')}, {"docs/", ""}, {"docs/notes.txt", notes},
                {"docs/noise.bin", noise}, {"empty.txt", ""}};
  }();
  return tree;
}

const time_t kFirstTime = 1700000000;

void MakeSources(const std::string& root) {
  MakeTree(root, Sources());
  time_t when = kFirstTime;
  for (const auto& [path, content] : Sources()) {
    struct utimbuf times = {when, when};
    utime((root + "/" + path).c_str(), &times);
    when += 3602;
  }
}

std::string FileTimes(const std::string& root) {
  std::string times;
  for (const auto& [path, content] : Sources()) {
    struct stat info;
    if (path.back() != '/' && stat((root + "/" + path).c_str(), &info) == 0)
      times += path + " " + std::to_string(info.st_mtime) + "\n";
  }
  return times;
}

// Python's zipfile with the method given (12 bzip2, 14 LZMA), files only.
const char kPythonZip[] =
    "import os, sys, zipfile\n"
    "z = zipfile.ZipFile(os.environ['ZIP'], 'w', int(sys.argv[1]))\n"
    "for d, _, files in sorted(os.walk('.')):\n"
    "    for f in sorted(files): z.write(os.path.join(d, f))\n"
    "z.close()\n";

// No ZIP writer here writes Zstandard: each file's frame from the zstd tool, put into
// method-93 entries by hand.
const char kZstdZip[] =
    "import os, struct, subprocess, time, zlib\n"
    "body, central = b'', b''\n"
    "for d, _, files in sorted(os.walk('.')):\n"
    "    for f in sorted(files):\n"
    "        path = os.path.join(d, f)[2:]\n"
    "        data = open(path, 'rb').read()\n"
    "        packed = subprocess.run(['zstd', '-q', '-c'], input=data, capture_output=True, check=True).stdout\n"
    "        t = time.localtime(os.stat(path).st_mtime)\n"
    "        time_field = t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec // 2\n"
    "        date_field = (t.tm_year - 1980) << 9 | t.tm_mon << 5 | t.tm_mday\n"
    "        name = path.encode()\n"
    "        fields = struct.pack('<HHHHHIII', 63, 0, 93, time_field, date_field, zlib.crc32(data), len(packed),\n"
    "                             len(data))\n"
    "        central += struct.pack('<IH', 0x02014b50, 63) + fields\n"
    "        central += struct.pack('<HHHHHII', len(name), 0, 0, 0, 0, 0, len(body)) + name\n"
    "        body += struct.pack('<I', 0x04034b50) + fields + struct.pack('<HH', len(name), 0) + name + packed\n"
    "count = central.count(b'PK\\x01\\x02')\n"
    "end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, count, count, len(central), len(body), 0)\n"
    "open(os.environ['ZIP'], 'wb').write(body + central + end)\n";

struct Writer {
  const char* what;
  std::vector<std::string> tools;  // the programs the command needs
  std::string command;             // makes $ZIP from the files of the folder it runs in
  const char* script;              // what ../write.py holds for the command, or nullptr
  const char* method;              // the method recompressed, or "" when nothing is
  const char* refusal;             // what the build's error says, or "" when it passes
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.what; }

class OtherMethods : public testing::TestWithParam<Writer> {};

const Writer kWriters[] = {
    {"7-Zip, bzip2", {"7z"}, "7z a -tzip -bd -mm=BZip2 \"$ZIP\" .", nullptr, "bzip2", ""},
    {"7-Zip, LZMA", {"7z"}, "7z a -tzip -bd -mm=LZMA \"$ZIP\" .", nullptr, "LZMA", ""},
    {"7-Zip, PPMd", {"7z"}, "7z a -tzip -bd -mm=PPMd \"$ZIP\" .", nullptr, "PPMd", ""},
    {"7-Zip, XZ", {"7z"}, "7z a -tzip -bd -mm=XZ \"$ZIP\" .", nullptr, "XZ", ""},
    {"Info-ZIP zip, bzip2", {"zip"}, "zip -q -X -r -Z bzip2 \"$ZIP\" .", nullptr, "bzip2", ""},
    {"Python zipfile, bzip2", {"python3"}, "python3 ../write.py 12", kPythonZip, "bzip2", ""},
    {"Python zipfile, LZMA", {"python3"}, "python3 ../write.py 14", kPythonZip, "LZMA", ""},
    {"zstd frames in method-93 entries", {"python3", "zstd"}, "python3 ../write.py", kZstdZip, "Zstandard", ""},
    // bsdtar writes stored and Deflate entries only: they pass through untouched.
    {"bsdtar, Deflate", {"bsdtar"}, "bsdtar --format zip --options zip:compression=deflate -cf \"$ZIP\" .", nullptr,
     "", ""},
    {"bsdtar, stored", {"bsdtar"}, "bsdtar --format zip --options zip:compression=store -cf \"$ZIP\" .", nullptr, "",
     ""},
    {"7-Zip, Deflate64", {"7z"}, "7z a -tzip -bd -mm=Deflate64 \"$ZIP\" .", nullptr, "",
     "\": compression method 9 (Deflate64); the self-extractor decodes stored and Deflate entries, and the builder "
     "recompresses bzip2, LZMA, XZ, Zstandard and PPMd entries to Deflate"},
};

INSTANTIATE_TEST_SUITE_P(Writers, OtherMethods, testing::ValuesIn(kWriters));
}  // namespace

TEST_P(OtherMethods, BuildVerifyAndExtractGiveTheZippedFiles) {
  const Writer& writer = GetParam();
  for (const std::string& tool : writer.tools)
    if (!HasTool(tool)) GTEST_SKIP() << tool << " is not installed";
  TempDir dir;
  MakeSources(dir.File("src"));
  const std::string zip = dir.File("in.zip"), exe = dir.File("setup.exe");
  if (writer.script) WriteText(dir.File("write.py"), writer.script);
  ASSERT_EQ(RunScript(dir.File("src"), "export ZIP=\"" + zip + "\"\n" + writer.command), 0);

  CommandRun build = RunBuilder({"build", "-v", "-j", "1", "-o", exe, zip});
  if (*writer.refusal) {
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find(writer.refusal), std::string::npos) << build.err;
    EXPECT_FALSE(fs::exists(exe));
    return;
  }
  ASSERT_EQ(build.status, 0) << build.err;
  const std::string method = writer.method;
  if (method.empty()) {
    EXPECT_EQ(build.out.find("recompressed"), std::string::npos) << build.out;
  } else {
    EXPECT_NE(build.out.find(" recompressed to Deflate ("), std::string::npos) << build.out;
    // The noise may be stored, as 7-Zip does, or compressed; the text always is.
    for (const char* file : {"readme.txt", "docs/notes.txt"})
      EXPECT_NE(build.out.find("  recompressed from " + method + ": " + file + "\n"), std::string::npos)
          << file << "\n" << build.out;
  }
  EXPECT_EQ(RunBuilder({"verify", "-j", "1", exe}).status, 0);
  CommandRun extract = RunBuilder({"extract", "-j", "1", "-d", dir.File("out"), exe});
  ASSERT_EQ(extract.status, 0) << extract.err;
  Tree files = ReadTree(dir.File("out"));
  files.emplace("docs/", "");  // writers of files only make no folder entries
  EXPECT_EQ(TreeDifference(files, Sources()), "");
  EXPECT_EQ(FileTimes(dir.File("out")), FileTimes(dir.File("src")));
}

// 7-Zip's traditional and AES encryption over bzip2: opened with the password, kept in
// its kind (AES of the same strength), and readable under the same password again;
// without a password, or with a wrong one, refused by the entry's name.
TEST(Recompress, EncryptedEntriesAreOpenedAndSealedAgainUnderThePassword) {
  if (!HasTool("7z")) GTEST_SKIP() << "7z is not installed";
  struct Case {
    const char* what;
    std::string options;  // 7z's
    bool aes;
  } cases[] = {
      {"traditional", "-mem=ZipCrypto", false},
      {"AES-256", "-mem=AES256", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    MakeSources(dir.File("src"));
    const std::string zip = dir.File("in.zip");
    ASSERT_EQ(RunScript(dir.File("src"), "7z a -tzip -bd -mm=BZip2 -psecret " + c.options + " \"" + zip + "\" ."), 0);
    const std::vector<uint8_t> input = ReadBytes(zip);

    SfxOptions options;
    std::vector<uint8_t> exe;
    std::string error;
    std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
    EXPECT_FALSE(BuildSelfExtractor(stub, input, options, &exe, &error));
    EXPECT_EQ(error, "entry \"docs/notes.txt\": encrypted, and its bzip2 data must be recompressed for the "
                     "self-extractor: give its password with --password");
    options.zipInput.password = "wrong";
    EXPECT_FALSE(BuildSelfExtractor(stub, input, options, &exe, &error));
    EXPECT_EQ(error, "entry \"docs/notes.txt\": the password given does not open it");

    options.zipInput.password = "secret";
    BuildNotes notes;
    ASSERT_TRUE(BuildSelfExtractor(stub, input, options, &exe, &notes, &error)) << error;
    // 7-Zip stores what it cannot shrink (the noise): that entry is kept as it is.
    EXPECT_EQ(notes.recompressed.size(), 2u);
    for (const ZipEntry& entry : notes.archive.entries) {
      if (entry.uncompressedSize == 0) continue;
      EXPECT_TRUE(entry.flags & 1) << entry.name;
      AesFields aes;
      EXPECT_EQ(entry.method == 99 && ReadAesBlock(entry.localExtra, &aes) && aes.strength == 3, c.aes) << entry.name;
    }
    RoundTrip trip = BuildAndExtract(input, "secret", options);
    EXPECT_EQ(trip.code, 0) << trip.error;
    trip.tree.emplace("docs/", "");
    EXPECT_EQ(TreeDifference(trip.tree, Sources()), "");
  }
}

namespace {
// bzip2 data made by Python's bz2 module from the bytes a Python expression gives, which
// may read the file "data" that holds `data`; empty when Python is missing.
std::vector<uint8_t> Bzip2(const std::string& expression, const std::string& data = "") {
  TempDir dir;
  WriteText(dir.File("data"), data);
  WriteText(dir.File("pack.py"), "import bz2, sys\nsys.stdout.buffer.write(bz2.compress(" + expression + ", 9))\n");
  if (system(("cd \"" + dir.path() + "\" && timeout 60 python3 pack.py > packed.bz2 2>/dev/null").c_str()) != 0)
    return {};
  return ReadBytes(dir.File("packed.bz2"));
}

TestEntry Bzip2Entry(const std::string& name, const std::string& data) {
  TestEntry entry = MakeEntry(name, data, 12);
  entry.rawData = Bzip2("open('data', 'rb').read()", data);
  return entry;
}

// bzip2 data of 64 MiB of zeros, in an entry whose header records only 1000 bytes (and
// the CRC of those).
const size_t kExpanded = 64 << 20;

TestEntry Understated(const std::vector<uint8_t>& bzip2) {
  TestEntry entry = MakeEntry("zeros.bin", std::string(1000, '\0'), 12);
  entry.rawData = bzip2;
  return entry;
}

const std::vector<uint8_t>& ExpandingZeros() {
  static const std::vector<uint8_t> bzip2 = Bzip2("bytes(" + std::to_string(kExpanded) + ")");
  return bzip2;
}
}  // namespace

// What the rewrite keeps of an entry it recompresses, and what it makes anew: the name,
// time, attributes, comment and extra fields stay; the data is Deflate at the level asked
// for, or stored when that is not smaller, and the old method's option bits are gone.
TEST(Recompress, EntriesKeepTheirFieldsAndArePackedAsAFolderFileIs) {
  if (!HasTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::string text, noise(20000, '\0');
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + " of the notes\n";
  uint32_t x = 99;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  const std::vector<uint8_t> timeBlock = {0x55, 0x54, 5, 0, 1, 0x80, 0x51, 0x01, 0x65};  // "UT": a modification time
  TestEntry notes = Bzip2Entry("notes.txt", text);
  notes.flags = 0x2;  // bzip2 defines no option bits; a writer's stray one must not stay
  notes.time = 0x1234;
  notes.date = 0x4C21;
  notes.versionMadeBy = 3 << 8 | 46;
  notes.externalAttributes = 0100640u << 16;
  notes.internalAttributes = 1;
  notes.comment = "the notes";
  notes.extra = timeBlock;
  const std::vector<uint8_t> input = MakeZip({notes, Bzip2Entry("noise.bin", noise)});

  uint32_t sizes[2];
  const int levels[2] = {1, 12};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(levels[i]);
    std::vector<uint8_t> zip = input;
    ZipInputOptions options;
    options.level = levels[i];
    ZipArchive archive;
    RewriteNotes rewrite;
    std::string error;
    ASSERT_TRUE(MakeArchiveWalkable(&zip, kUtf8Names, options, &archive, &rewrite, &error)) << error;
    ASSERT_EQ(archive.entries.size(), 2u);
    const ZipEntry& kept = archive.entries[0];
    EXPECT_EQ(kept.name, "notes.txt");
    EXPECT_EQ(kept.method, 8);
    EXPECT_EQ(kept.flags & 0x6, 0);
    EXPECT_EQ(kept.time, 0x1234);
    EXPECT_EQ(kept.date, 0x4C21);
    EXPECT_EQ(kept.versionMadeBy >> 8, 3);
    EXPECT_EQ(kept.externalAttributes, 0100640u << 16);
    EXPECT_EQ(kept.internalAttributes, 1);
    EXPECT_EQ(kept.comment, "the notes");
    EXPECT_EQ(kept.centralExtra, timeBlock);
    EXPECT_EQ(kept.localExtra, timeBlock);
    EXPECT_EQ(kept.uncompressedSize, text.size());
    EXPECT_EQ(kept.crc, Crc32Of(text));
    EXPECT_EQ(archive.entries[1].method, 0) << "random bytes are stored";
    EXPECT_EQ(archive.entries[1].compressedSize, noise.size());
    ASSERT_EQ(rewrite.recompressed.size(), 2u);
    EXPECT_EQ(rewrite.recompressed[1].name, "noise.bin");
    EXPECT_EQ(rewrite.recompressed[1].method, 12);
    sizes[i] = kept.compressedSize;
  }
  EXPECT_LT(sizes[1], sizes[0]) << "level 12 packs the notes smaller than level 1";
}

TEST(Recompress, AnEntryThatExpandsPastItsRecordedSizeIsRefusedAndNothingIsWritten) {
  const std::vector<uint8_t>& bzip2 = ExpandingZeros();
  if (bzip2.empty()) GTEST_SKIP() << "python3 is not installed";
  TempDir dir;
  WriteBytes(dir.File("in.zip"), MakeZip({MakeEntry("before.txt", "kept out too"), Understated(bzip2)}));
  CommandRun build = RunBuilder({"build", "-o", dir.File("setup.exe"), dir.File("in.zip")});
  EXPECT_EQ(build.status, 1);
  EXPECT_NE(build.err.find("entry \"zeros.bin\": its bzip2 data expands past its recorded size of 1000 bytes"),
            std::string::npos)
      << build.err;
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(dir.path())) left.push_back(item.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"in.zip"});
}

// The decoding stops one byte past the recorded size: 64 MiB of output never has to fit.
TEST(RecompressDeathTest, DecodingPastTheRecordedSizeStaysBoundedInMemory) {
  const std::vector<uint8_t>& bzip2 = ExpandingZeros();
  if (bzip2.empty()) GTEST_SKIP() << "python3 is not installed";
  const std::vector<uint8_t> input = MakeZip({Understated(bzip2)});
  EXPECT_EXIT(
      {
        AllowProcessExit();
        LimitGrowthTo(16 << 20);
        std::vector<uint8_t> zip = input;
        ZipArchive archive;
        std::vector<std::string> warnings;
        std::string error;
        bool refused = !MakeArchiveWalkable(&zip, 1252, &archive, &warnings, &error);
        exit(refused && error.find("expands past its recorded size") != std::string::npos ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
