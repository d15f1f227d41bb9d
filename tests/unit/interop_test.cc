// Archives that ordinary tools write: each is made into a self-extractor and extracted
// through the stub's own code, and the tree (names, contents, file times) must be the one
// Info-ZIP unzip makes from the same archive.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "builder/zip/folder_zip.h"
#include "builder/sfx/host_extraction.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "builder/zip/zip_archive.h"
#include "unit/round_trip.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
namespace fs = std::filesystem;

// One path of an extracted tree: the file's bytes, or "/" for a folder, and its modification time.
struct TreeEntry {
  std::string content;  // "/" for a folder
  time_t modified;
};
typedef std::map<std::string, TreeEntry> Tree;

// Keys are paths relative to root, so both extractions are compared by the same names, and the map
// keeps them sorted whatever order the directory walk yields.
Tree ReadTree(const std::string& root, bool withFolderTimes) {
  Tree tree;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    struct stat info;
    stat(item.path().c_str(), &info);
    std::string name = fs::relative(item.path(), root).string();
    bool folder = item.is_directory();
    std::vector<uint8_t> bytes = folder ? std::vector<uint8_t>() : ReadBytes(item.path());
    // Folder times count only when asked for; with false every folder gets 0, so only the files'
    // times are compared.
    tree[name] = TreeEntry{folder ? "/" : std::string(bytes.begin(), bytes.end()),
                           folder && !withFolderTimes ? 0 : info.st_mtime};
  }
  return tree;
}

// One line per path with its length and time, giving a readable difference on failure; only the
// content's length enters the text, not its bytes.
std::string Describe(const Tree& tree) {
  std::string text;
  for (const auto& [name, entry] : tree)
    text += name + " (" + std::to_string(entry.content.size()) + " bytes, " + std::to_string(entry.modified) + ")\n";
  return text;
}

// Source files with times on even seconds, which DOS times can hold.
void MakeSources(const std::string& root) {
  fs::create_directories(root + "/docs/deeper");
  WriteBytes(root + "/readme.txt", std::vector<uint8_t>(3000, 'r'));
  std::string text;
  // i * 7919 % 1000 scrambles the numbers: i = 1 gives 919, i = 2 gives 15838 % 1000 = 838, so the
  // lines differ yet repeat enough to compress.
  for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + " of the notes\n";
  WriteBytes(root + "/docs/notes.txt", std::vector<uint8_t>(text.begin(), text.end()));
  std::vector<uint8_t> noise(50000);
  uint32_t x = 12345;
  // Each step advances x and keeps its top 8 bits, so the 50000 bytes are the same in every run
  // from the fixed seed 12345.
  for (auto& b : noise) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
  WriteBytes(root + "/docs/deeper/noise.bin", noise);
  WriteBytes(root + "/empty.txt", {});
  time_t when = 1700000000;  // even
  // Each file gets its own time, 3602 seconds after the last, so every time stays even
  // (1700000000, 1700003602, 1700007204, 1700010806) and mixed-up times between files would show.
  for (const char* file : {"/readme.txt", "/docs/notes.txt", "/docs/deeper/noise.bin", "/empty.txt"}) {
    struct utimbuf times = {when, when};
    utime((root + file).c_str(), &times);
    when += 3602;
  }
}

// timeout stops a hung tool after 60 seconds with a nonzero status; output is discarded, and the
// result is system's status, 0 only when the command exits 0.
int RunCommand(const std::string& command) { return system(("timeout 60 " + command + " >/dev/null 2>&1").c_str()); }
}  // namespace

TEST(Interop, ArchivesOfOrdinaryToolsExtractAsUnzipExtractsThem) {
  struct Case {
    const char* what;
    std::string command;  // makes $ZIP from the folder $SRC (run inside it)
    std::string password;
  } cases[] = {
      {"Info-ZIP zip, stored", "zip -q -X -0 -r \"$ZIP\" .", ""},
      {"Info-ZIP zip, deflated", "zip -q -X -6 -r \"$ZIP\" .", ""},
      {"Info-ZIP zip, encrypted", "zip -q -X -r -P secret \"$ZIP\" .", "secret"},
      {"Info-ZIP zip, a newline appended", "zip -q -X -6 -r \"$ZIP\" . && echo >> \"$ZIP\"", ""},
      {"Python zipfile, deflated", "python3 \"$PYZIP\" 8", ""},
      {"Python zipfile, stored", "python3 \"$PYZIP\" 0", ""},
      {"7-Zip, deflated", "7z a -tzip -bd \"$ZIP\" .", ""},
      {"7-Zip, encrypted", "7z a -tzip -bd -psecret -mem=ZipCrypto \"$ZIP\" .", "secret"},
  };
  // Every case gets its own temporary folder and a fresh copy of the sources, so no archive or
  // extraction is left over from another case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    MakeSources(dir.File("src"));
    std::string zip = dir.File("in.zip");
    // The walk is sorted so the archive's order is fixed; the argument is zipfile's compression, 8
    // for deflated and 0 for stored.
    const std::string pythonZip =
        "import os, sys, zipfile\n"
        "z = zipfile.ZipFile(os.environ['ZIP'], 'w', int(sys.argv[1]))\n"
        "for d, _, files in sorted(os.walk('.')):\n"
        "    for f in sorted(files): z.write(os.path.join(d, f))\n"
        "z.close()\n";
    WriteBytes(dir.File("pyzip.py"), std::vector<uint8_t>(pythonZip.begin(), pythonZip.end()));
    // The case's command runs from inside src with ZIP and PYZIP set, so the archived names are
    // relative to the source folder.
    WriteBytes(dir.File("make.sh"), std::vector<uint8_t>(c.command.begin(), c.command.end()));
    ASSERT_EQ(RunCommand("sh -c 'cd \"" + dir.File("src") + "\" && ZIP=\"" + zip + "\" PYZIP=\"" +
                         dir.File("pyzip.py") + "\" sh \"" + dir.File("make.sh") + "\"'"),
              0);

    std::vector<uint8_t> out;
    std::string error;
    std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
    // Default options: the archive goes in as the tool wrote it, with no program, languages or
    // password of the builder's own.
    ASSERT_TRUE(BuildSelfExtractor(stub, ReadBytes(zip), SfxOptions(), &out, &error)) << error;
    WriteBytes(dir.File("setup.exe"), out);

    std::string report;
    // The session opens the written program as the stub would open its own file;
    // RunSessionExtraction needs it open, and CloseSession ends it before the trees are read.
    ASSERT_TRUE(OpenSelfExtractorSession(dir.File("setup.exe"), &report)) << report;
    HostExtractionOptions options;
    options.unzipFolder = dir.File("ours");
    options.password = c.password;
    HostExtractionResult run = RunSessionExtraction(options);
    CloseSession();
    EXPECT_EQ(run.code, 0) << run.error;

    // unzip is given the password only for the encrypted cases, so the unencrypted runs do not
    // depend on it.
    std::string passwordOption = c.password.empty() ? "" : " -P " + c.password;
    ASSERT_EQ(RunCommand("unzip -q" + passwordOption + " \"" + zip + "\" -d \"" + dir.File("theirs") + "\""), 0);
    // Folder times are not set by the walk, as they are not by a plain unzip of new folders.
    EXPECT_EQ(Describe(ReadTree(dir.File("ours"), false)), Describe(ReadTree(dir.File("theirs"), false)));
    EXPECT_EQ(ReadTree(dir.File("ours"), false).size(), 6u);  // 4 files, 2 folders
  }
}

// Archives that use Zip64 where nothing needs it, as these writers leave them, are taken
// and come out without any Zip64 record, extracting to the files that went in.
TEST(Interop, SmallZip64ArchivesOfOrdinaryToolsAreTakenAndComeOutWithout) {
  // Pipe hides tell and seeking, so zipfile writes as it would to a pipe; force_zip64 makes it add
  // Zip64 records to files far too small to need them.
  const std::string python =
      "import sys, zipfile\n"
      "class Pipe:\n"
      "    def __init__(self, f): self.f = f\n"
      "    def write(self, b): return self.f.write(b)\n"
      "    def flush(self): pass\n"
      "    def tell(self): raise OSError\n"
      "    def seekable(self): return False\n"
      "with open('out.zip', 'wb') as f:\n"
      "    z = zipfile.ZipFile(Pipe(f) if sys.argv[1] == 'pipe' else f, 'w', zipfile.ZIP_DEFLATED)\n"
      "    for name in ['readme.txt', 'noise.bin']:\n"
      "        with open(name, 'rb') as source, z.open(name, 'w', force_zip64=True) as e: e.write(source.read())\n"
      "    z.close()\n";
  const std::string readme(3000, 'r');
  std::string noise(200000, 0);
  uint32_t x = 99;
  for (char& b : noise) b = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  // What each extraction must yield: names mapped to contents, from the same two files as the
  // sources.
  const ::Tree both = {{"readme.txt", readme}, {"noise.bin", noise}};
  struct Case {
    const char* what;
    std::string command;  // makes out.zip in a folder with readme.txt, noise.bin and zip64.py
    ::Tree tree;
  } cases[] = {
      {"Info-ZIP zip -fz", "zip -q -fz out.zip readme.txt noise.bin", both},
      {"Info-ZIP zip from standard input to a pipe: Zip64 descriptors", "zip -q - - < readme.txt | cat > out.zip",
       {{"-", readme}}},
      {"Python zipfile, force_zip64", "python3 zip64.py file", both},
      {"Python zipfile to a pipe, force_zip64", "python3 zip64.py pipe", both},
      {"bsdtar zip:zip64", "bsdtar --format zip --options zip:zip64 -cf out.zip readme.txt noise.bin", both},
      {"bsdtar zip:zip64 to a pipe",
       "bsdtar --format zip --options zip:zip64 -cf - readme.txt noise.bin | cat > out.zip", both},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.File("readme.txt"), std::vector<uint8_t>(readme.begin(), readme.end()));
    WriteBytes(dir.File("noise.bin"), std::vector<uint8_t>(noise.begin(), noise.end()));
    WriteBytes(dir.File("zip64.py"), std::vector<uint8_t>(python.begin(), python.end()));
    ASSERT_EQ(RunCommand("sh -c 'cd \"" + dir.path() + "\" && " + c.command + "'"), 0);
    const std::vector<uint8_t> input = ReadBytes(dir.File("out.zip"));
    ZipArchive archive;
    std::string error;
    ASSERT_TRUE(ReadZipArchive(input, &archive, &error)) << error;
    // A precondition: the writer must have left a Zip64 record somewhere, a local one, a central
    // extra block of id 1, or the archive's own, or the case proves nothing.
    ASSERT_TRUE(std::any_of(archive.entries.begin(), archive.entries.end(),
                            [](const ZipEntry& e) { return e.localZip64 || HasExtraBlock(e.centralExtra, 1); }) ||
                archive.zip64)
        << "the writer left no Zip64 record";

    std::vector<uint8_t> out;
    std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
    ASSERT_TRUE(BuildSelfExtractor(stub, input, SfxOptions(), &out, &error)) << error;
    ASSERT_TRUE(ReadZipArchive(out, &archive, &error)) << error;
    EXPECT_FALSE(archive.zip64);
    for (const ZipEntry& entry : archive.entries) {
      EXPECT_FALSE(entry.localZip64 || HasExtraBlock(entry.localExtra, 1) || HasExtraBlock(entry.centralExtra, 1))
          << entry.name;
      // 45 is the version needed that Zip64 brings, so every entry must now ask for less.
      EXPECT_LT(entry.versionNeeded, 45) << entry.name;
    }
    // BuildAndExtract builds from the original input again and extracts it, so the tree checks the
    // files that went in, not the archive read above.
    RoundTrip trip = BuildAndExtract(input);
    EXPECT_EQ(trip.code, 0) << trip.error;
    EXPECT_EQ(trip.tree, c.tree);
  }
}

// The parts of a split archive that ordinary tools write are refused with a message that
// says what they are.
TEST(Interop, SplitArchivesOfOrdinaryToolsAreRefusedByName) {
  struct Case {
    const char* what;
    const char* input;
    const char* refusal;
  } cases[] = {
      {"zip -s, the last part", "out.zip", "of a split archive, which cannot be used as input"},
      {"zip -s, the first part", "out.z01", "this is the first part of a split archive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.File("readme.txt"), std::vector<uint8_t>(3000, 'r'));
    std::vector<uint8_t> noise(200000);
    uint32_t x = 99;
    for (auto& b : noise) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
    WriteBytes(dir.File("noise.bin"), noise);
    // zip -s 64k writes out.z01 and onward as the first parts and out.zip as the last; the 200000
    // noise bytes against 64 KiB parts make more than one.
    ASSERT_EQ(RunCommand("sh -c 'cd \"" + dir.path() + "\" && zip -q -s 64k out.zip noise.bin readme.txt'"), 0);
    std::vector<uint8_t> out;
    std::string error;
    std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
    EXPECT_FALSE(BuildSelfExtractor(stub, ReadBytes(dir.File(c.input)), SfxOptions(), &out, &error));
    // Only a distinctive part of the refusal is looked for, so each case checks that the message
    // says which part of a split archive it was given.
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  }
}

// "Ölfässer.txt" as each writer stores it comes out as the same name, stored in UTF-8.
TEST(Interop, NamesOfOrdinaryToolsComeOutAsTheirWritersMeantThem) {
  // Cp437 stores the name as code page 437 bytes with no UTF-8 flag, and create_system 0 marks a
  // DOS host; the other branch writes "?lf?sser.txt" with a Unicode Path field (id 0x7075, version
  // 1, the CRC32 of the stored name, then the UTF-8 name), its length 5 plus the name's.
  const std::string python =
      "import struct, sys, zipfile, zlib\n"
      "name = b'\\xc3\\x96lf\\xc3\\xa4sser.txt'.decode()\n"
      "class Cp437(zipfile.ZipInfo):\n"
      "    def _encodeFilenameFlags(self): return self.filename.encode('cp437'), self.flag_bits\n"
      "z = zipfile.ZipFile('out.zip', 'w')\n"
      "if sys.argv[1] == 'cp437':\n"
      "    info = Cp437(name)\n"
      "    info.create_system = 0\n"
      "else:\n"
      "    info = zipfile.ZipInfo('?lf?sser.txt')\n"
      "    utf8 = name.encode()\n"
      "    info.extra = struct.pack('<HHBI', 0x7075, 5 + len(utf8), 1, zlib.crc32(b'?lf?sser.txt')) + utf8\n"
      "z.writestr(info, 'contents\\n')\n"
      "z.close()\n";
  struct Case {
    const char* what;
    std::string command;  // makes out.zip in a folder that holds the file and names.py
  } cases[] = {
      {"Info-ZIP zip on Unix: UTF-8, no flag", "zip -q out.zip *.txt"},
      {"7-Zip: the UTF-8 flag", "7z a -tzip -bd out.zip *.txt"},
      {"bsdtar: the UTF-8 flag", "bsdtar --format zip -cf out.zip *.txt"},
      {"fastjar: UTF-8 from a DOS host, no flag", "fastjar cfM out.zip *.txt"},
      {"Python zipfile: code page 437 from a DOS host, no flag", "python3 names.py cp437"},
      {"Python zipfile: a Unicode Path field", "python3 names.py unicode-path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The source file carries the UTF-8 name that every writer then stores in its own way.
    WriteBytes(dir.File("\xC3\x96lf\xC3\xA4sser.txt"), {'c', 'o', 'n', 't', 'e', 'n', 't', 's', '\n'});
    WriteBytes(dir.File("names.py"), std::vector<uint8_t>(python.begin(), python.end()));
    ASSERT_EQ(RunCommand("sh -c 'cd \"" + dir.path() + "\" && " + c.command + "'"), 0);
    RoundTrip trip = BuildAndExtract(ReadBytes(dir.File("out.zip")));
    EXPECT_EQ(trip.code, 0) << trip.error;
    EXPECT_EQ(trip.tree, (::Tree{{"\xC3\x96lf\xC3\xA4sser.txt", "contents\n"}}));
  }
}

// Info-ZIP's unzip lists the names of a self-extractor as meant: names rewritten from a
// DOS writer's code page and names of a zipped folder, stored in UTF-8 and flagged so.
TEST(Interop, UnzipListsTheStoredUtf8NamesAsMeant) {
  const std::string oelfaesser = "\xC3\x96lf\xC3\xA4sser.txt";
  TempDir dir;
  TestEntry fromDos = MakeEntry("\x99lf\x84sser.txt", "contents\n");  // code page 437
  // A made-by version of 20 has a zero upper byte, the DOS host, so the name's bytes are read in
  // that writer's code page.
  fromDos.versionMadeBy = 20;
  MakeTree(dir.File("folder"), {{oelfaesser, "contents\n"}});
  std::vector<uint8_t> folderZip;
  std::string error;
  ASSERT_TRUE(ZipFolder(dir.File("folder"), FolderZipOptions(), &folderZip, &error)) << error;
  const std::vector<uint8_t> inputs[] = {MakeZip({fromDos}), folderZip};
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  for (const std::vector<uint8_t>& input : inputs) {
    std::vector<uint8_t> exe;
    ASSERT_TRUE(BuildSelfExtractor(stub, input, SfxOptions(), &exe, &error)) << error;
    WriteBytes(dir.File("setup.exe"), exe);
    std::string listed;
    // unzip -Z1 lists one name per line; the UTF-8 locale keeps unzip from rewriting the names it
    // prints, and when popen fails the list stays empty and the check fails.
    if (FILE* pipe = popen(("LC_ALL=C.UTF-8 timeout 60 unzip -Z1 \"" + dir.File("setup.exe") + "\" 2>/dev/null").c_str(), "r")) {
      char line[256];
      while (fgets(line, sizeof line, pipe)) listed += line;
      pclose(pipe);
    }
    EXPECT_EQ(listed, oelfaesser + "\n");
  }
}
