// Where output goes: the small path operations, output paths below the unzip folder
// (drive, trailing separator, none, network share), the invalid drive, folders that cannot
// be made, the refusal of unsafe entry names, and the longest output path.
#include "extract/output_paths.h"

#include <gtest/gtest.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host_drives.h"
#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
// Bytes converts text to the byte vector that WriteBytes takes.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// UnsafeText builds the full expected refusal: the reason in parentheses, then the entry name
// alone on its own line.
std::string UnsafeText(const std::string& reason, const std::string& name) {
  return "The archive holds an unsafe file name (" + reason + "):\n" + name + "\n\nUnzip operation cancelled.";
}

// TreeOf lists everything below root relative to it and marks folders with a trailing "/". Sorting
// makes the comparison independent of the order in which the directory is walked.
std::vector<std::string> TreeOf(const std::string& root) {
  std::vector<std::string> tree;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    std::string relative = std::filesystem::relative(item.path(), root).string();
    tree.push_back(item.is_directory() ? relative + "/" : relative);
  }
  std::sort(tree.begin(), tree.end());
  return tree;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Path operations.

TEST(PathOperations, FileNamePartIsWhatFollowsTheLastSeparator) {
  struct Case {
    const char* path;
    const char* part;
  } cases[] = {
      {"\\readme.txt", "\\readme.txt"},  // a separator in the first position does not count
      {"a/b", "b"},
      {"abc\\", ""},
      {"", ""},
      {"readme.txt", "readme.txt"},
      {"C:\\OUT\\docs/readme.txt", "readme.txt"},
      {"a\\b/c", "c"},
  };
  // FileNamePart treats both "\\" and "/" as separators and returns the text after the last one,
  // so "a\\b/c" gives "c" and a trailing separator gives "".
  for (const Case& c : cases) {
    char path[64];
    strcpy(path, c.path);
    EXPECT_STREQ(FileNamePart(path), c.part) << c.path;
    // The result must point into the caller's buffer, not at a copy.
    EXPECT_GE(FileNamePart(path), path);
  }
}

TEST(PathOperations, AppendSeparatorAndTrimTrailingSeparator) {
  struct Case {
    const char* path;
    const char* result;
  };
  // AppendSeparator adds a backslash unless the path already ends in "\\" or "/". An empty path
  // becomes "\\", and "C:" becomes "C:\\".
  const Case appends[] = {
      {"", "\\"}, {"C:\\OUT", "C:\\OUT\\"}, {"C:\\OUT\\", "C:\\OUT\\"}, {"C:/OUT/", "C:/OUT/"}, {"C:", "C:\\"},
  };
  for (const Case& c : appends) {
    char path[64];
    strcpy(path, c.path);
    AppendSeparator(path);
    EXPECT_STREQ(path, c.result) << c.path;
  }
  // The cases show that TrimTrailingSeparator removes only a single trailing backslash. It keeps a
  // drive root ("C:\\"), a lone "\\", doubled backslashes and a trailing "/".
  const Case trims[] = {
      {"C:\\TEMP\\", "C:\\TEMP"}, {"C:\\", "C:\\"},       {"\\\\", "\\\\"},     {"C:\\TEMP\\\\", "C:\\TEMP\\\\"},
      {"ab\\", "ab"},             {"C:\\TEMP/", "C:\\TEMP/"}, {"\\", "\\"},     {"C:\\TEMP", "C:\\TEMP"},
  };
  for (const Case& c : trims) {
    char path[64];
    strcpy(path, c.path);
    TrimTrailingSeparator(path);
    EXPECT_STREQ(path, c.result) << c.path;
  }
}

// ---------------------------------------------------------------------------------------
// Output paths.

TEST_F(ExtractionTest, OutputPathsLieBelowTheUnzipFolder) {
  struct Case {
    const char* folder;
    const char* name;
    const char* output;  // below drive C:
  } cases[] = {
      {"C:\\OUT", "docs/readme.txt", "OUT/docs/readme.txt"},
      {"C:\\OUT\\", "/readme.txt", "OUT/readme.txt"},
      {"C:/OUT", "docs\\sub\\a.txt", "OUT/docs/sub/a.txt"},
      {"C:\\OUT", "docs/sub/", "OUT/docs/sub"},
  };
  // The folder and the name are joined with exactly one separator, whether the folder ends in one
  // or the name begins with one. A name that ends in a separator ("docs/sub/") makes a folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // OUT is removed first so that ExistsOnC sees only this case's output.
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunSetup setup;
    setup.unzipFolder = c.folder;
    RunResult run = Run(MakeZip({MakeEntry(c.name, "", 0)}), setup);
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_TRUE(ExistsOnC(c.output));
  }

  // The question shows the path as built: one separator between folder and name.
  WriteBytes(OnDriveC("OUT/readme.txt"), Bytes("old"));
  RunSetup setup;
  setup.unzipFolder = "C:\\OUT\\";
  // The overwrite question is answered No, so the old file stays and only the text of the box
  // matters.
  setup.answers = {IDNO};
  RunResult run = Run(MakeZip({MakeEntry("/readme.txt", "new")}), setup);
  EXPECT_EQ(run.BoxTexts(), std::vector<std::string>{"File C:\\OUT\\readme.txt already exists.  Overwrite file?"});
}

TEST_F(ExtractionTest, EmptyUnzipFolderWritesBelowTheCurrentDirectory) {
  std::filesystem::create_directories(dir_.File("work/here"));
  ScopedCurrentDirectory here(dir_.File("work/here"));
  RunSetup setup;
  setup.unzipFolder = "";
  // The leading separators in "/top.txt" and "/d/" do not lift these entries out of the current
  // folder; both land in "here". Listing from "work" would show anything written one level higher.
  RunResult run = Run(MakeZip({MakeEntry("a/b/c.txt", "abc"), MakeEntry("/top.txt", "top"),
                               MakeEntry("/d/", "", 0)}),
                      setup);
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(TreeOf(dir_.File("work")),
            (std::vector<std::string>{"here/", "here/a/", "here/a/b/", "here/a/b/c.txt", "here/d/", "here/top.txt"}));
}

TEST_F(ExtractionTest, NetworkShareIsNeverTestedOrCreated) {
  std::filesystem::create_directories(dir_.File("share"));
  // The share name is mapped to a local folder, so the files written below "\\\\server\\share" can
  // be inspected. The tree shows "out/" made inside the share.
  SetHostShare("server", "share", dir_.File("share"));
  RunSetup setup;
  setup.unzipFolder = "\\\\server\\share\\out";
  RunResult run = Run(MakeZip({MakeEntry("x/y.txt", "why")}), setup);
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(TreeOf(dir_.File("share")), (std::vector<std::string>{"out/", "out/x/", "out/x/y.txt"}));

  // Below a share nobody mapped, the first folder tested and made is the unzip folder.
  setup.unzipFolder = "\\\\nobody\\share\\out";
  // The error names the unzip folder itself, not the server or the share above it.
  run = Run(MakeZip({MakeEntry("x/y.txt", "why")}), setup);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.error, "Could not create \"\\\\nobody\\share\\out\" - unzip operation cancelled.");
}

TEST_F(ExtractionTest, UnknownDriveEndsTheRunBeforeAnyFolder) {
  RunSetup setup;
  setup.unzipFolder = "Q:\\OUT";
  RunResult run = Run(MakeZip({MakeEntry("a/b.txt", "b")}), setup);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.error, "Drive Q is not a valid drive, unzip operation cancelled.");
  // Exactly one box: the drive message is the only one, and it is shown as an error with an OK
  // button.
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(ExtractionTest, FileInPlaceOfAFolderFailsAtFileCreation) {
  // A file named "docs" sits where the entry needs a folder. The failure is reported when the
  // output file is opened, with its full backslash path.
  std::filesystem::create_directories(OnDriveC("OUT"));
  WriteBytes(OnDriveC("OUT/docs"), Bytes("a file"));
  RunResult run = Run(MakeZip({MakeEntry("docs/a.txt", "a")}));
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.error, "Can't create output file: C:\\OUT\\docs\\a.txt");
}

// ---------------------------------------------------------------------------------------
// Safety: names that would write outside the unzip folder end the run before anything of
// them is created; an earlier entry stays.

TEST_F(ExtractionTest, UnsafeNamesEndTheRunBeforeAnythingOfTheEntry) {
  // These texts must match the parenthesised reason in the refusal exactly.
  const std::string dots = "a \"..\" component", colon = "a drive or a colon", absolute = "an absolute or network path",
                    empty = "an empty name", device = "a device name", trailing = "a name ending in a dot or a blank",
                    forbidden = "a character Windows does not allow in names", control = "a control character",
                    gap = "an empty component";
  struct Case {
    const char* name;
    const std::string& reason;
  } cases[] = {
      {"../evil.txt", dots},          {"a/../../evil.txt", dots},      {"a\\..\\evil.txt", dots},
      {"a/..", dots},                 {"../up/", dots},                {"C:evil.txt", colon},
      {"C:/evil.txt", colon},         {"a/b:stream.txt", colon},      {"new/c:/", colon},
      {"//server/share/x.txt", absolute}, {"\\\\server\\x.txt", absolute}, {"/\\x.txt", absolute},
      {"", empty},
      // Windows opens a device for these, in any folder, with any extension, in any case
      {"CON", device},                {"aux.txt", device},             {"docs/nul", device},
      {"Com1.txt", device},           {"lpt9", device},                {"PRN.tar.gz", device},
      {"a/COM5/b.txt", device},       {"nul/", device},
      // and drops dots and blanks at the end of a name
      {"readme.", trailing},          {"readme ", trailing},           {".../x.txt", trailing},
      {"folder./x.txt", trailing},    {"folder /", trailing},
      // and ignores blanks before the extension; the console has two more device names
      {"nul .txt", device},           {"con .txt", device},            {"aux  .c", device},
      {"docs/PRN \\x", device},       {"CONIN$", device},              {"conout$.log", device},
      // Windows refuses these characters, and every control character, in a name
      {"a|b.txt", forbidden},         {"a<b", forbidden},              {"a>b", forbidden},
      {"say\"hi\".txt", forbidden},   {"why?.txt", forbidden},         {"dir/*.txt", forbidden},
      {"tab\there.txt", control},     {"esc\x1B.txt", control},        {"\x01", control},
      {"dir\x1F/x.txt", control},
      // two separators in a row leave an empty component, which Windows would drop
      {"a//b.txt", gap},              {"a\\\\b.txt", gap},             {"a/\\\\b/", gap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(OnDriveC("OUT"));
    // A safe entry comes first, so the tree checks show that it stays while nothing of the unsafe
    // entry is made.
    RunResult run = Run(MakeZip({MakeEntry("first.txt", "1"), MakeEntry(c.name, "evil")}));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.error, UnsafeText(c.reason, c.name));
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/first.txt"}));
    // Listing the whole temporary folder shows that nothing escaped beside "c/", for example
    // "../evil.txt" next to the archive.
    EXPECT_EQ(TreeOf(dir_.path()), (std::vector<std::string>{"archive.zip", "c/", "c/OUT/", "c/OUT/first.txt"}));
  }
}

TEST_F(ExtractionTest, NamesThatOnlyLookUnsafeAreExtracted) {
  // Each of these names passes every rule above. "./.hidden" loses its "." component; "com10",
  // "lpt0", "console" and "conin" are no device names; "nul x.txt" has a letter before the
  // extension, not only blanks; and a leading blank is kept.
  RunResult run = Run(MakeZip({MakeEntry("a..b.txt", "1"), MakeEntry("./.hidden", "3"), MakeEntry("/single.txt", "4"),
                               MakeEntry("console.txt", "5"), MakeEntry("com10.txt", "6"), MakeEntry("lpt0", "7"),
                               MakeEntry("nul2/auxiliary.con", "8"), MakeEntry(" lead.txt", "9"),
                               MakeEntry("nul x.txt", "10"), MakeEntry("conin.txt", "11"), MakeEntry("CONOUT$1", "12"),
                               MakeEntry("a$b (1) [2] {3} #4 %5 &6 '7.txt", "13")}));
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/ lead.txt", "OUT/.hidden", "OUT/CONOUT$1",
                                                 "OUT/a$b (1) [2] {3} #4 %5 &6 '7.txt", "OUT/a..b.txt",
                                                 "OUT/com10.txt", "OUT/conin.txt", "OUT/console.txt", "OUT/lpt0",
                                                 "OUT/nul x.txt", "OUT/nul2/", "OUT/nul2/auxiliary.con",
                                                 "OUT/single.txt"}));
}

TEST_F(ExtractionTest, EmptyUnzipFolderKeepsUnsafeNamesOutToo) {
  std::filesystem::create_directories(dir_.File("work/here"));
  ScopedCurrentDirectory here(dir_.File("work/here"));
  for (const char* name : {"../x.txt", "//x.txt", "C:x.txt", "sub/../../x.txt"}) {
    SCOPED_TRACE(name);
    RunSetup setup;
    setup.unzipFolder = "";
    RunResult run = Run(MakeZip({MakeEntry(name, "x")}), setup);
    EXPECT_EQ(run.code, 2);
    // Only the common start of the message is compared, since the reason differs by name. That
    // start is exactly 39 characters, up to and including "(".
    EXPECT_EQ(run.error.compare(0, 39, "The archive holds an unsafe file name ("), 0) << run.error;
  }
  // Only "here/" remains under "work", so none of these names wrote beside or above the current
  // folder.
  EXPECT_EQ(TreeOf(dir_.File("work")), std::vector<std::string>{"here/"});
}

TEST_F(ExtractionTest, LongestOutputPathFitsEveryBuffer) {
  // A 260-character unzip folder, a separator and a 200-byte name: 461 characters.
  std::string folder = "C:\\" + std::string(128, 'L') + "\\" + std::string(128, 'M');
  // 3 + 128 + 1 + 128 = 260 characters for the folder.
  ASSERT_EQ(folder.size(), 260u);
  std::string name = std::string(99, 'N') + "/" + std::string(100, 'O');
  ASSERT_EQ(name.size(), 200u);
  // The "/" in the name becomes "\\" in the output: 260 + 1 + 99 + 1 + 100 = 461.
  std::string output = folder + "\\" + std::string(99, 'N') + "\\" + std::string(100, 'O');
  ASSERT_EQ(output.size(), 461u);
  // Dropping the leading "C:\\" gives the path below drive C that ReadOnC expects.
  std::string relative = output.substr(3);

  RunSetup setup;
  setup.unzipFolder = folder;
  RunResult run = Run(MakeZip({MakeEntry(name, "deep")}), setup);
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(ReadOnC(relative), "deep");

  // The longest message holds the whole path.
  TestEntry damaged = MakeEntry(name, "deep");
  // A stored CRC of 1 does not match the data, and the message shows it as 00000001.
  damaged.crc = 1;
  // The file from the first run is still there. With overwriteAll set, it is replaced without a
  // question, so the run reaches the CRC check.
  setup.overwriteAll = true;
  run = Run(MakeZip({damaged}), setup);
  std::string expected =
      "ZIP damaged: file " + output + ": Bad CRC 9393585d (should be 00000001).  Possible cause: file transfer error.";
  EXPECT_EQ(run.error, expected);
  // The whole message, including the 461-character path, stays below 1025 characters.
  EXPECT_LT(expected.size(), 1025u);

  setup.overwriteAll = false;
  setup.answers = {IDNO};
  run = Run(MakeZip({MakeEntry(name, "deep")}), setup);
  // The overwrite question, answered No here, shows the full 461-character path uncut.
  EXPECT_EQ(run.BoxTexts(), std::vector<std::string>{"File " + output + " already exists.  Overwrite file?"});
}
