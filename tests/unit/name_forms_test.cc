// The two forms of entry names on the host seam: UTF-8 names (flag bit 11) through the
// wide file functions, code-page names byte for byte through the ANSI ones, side by
// side; a flagged name that is not UTF-8; Windows 9x, where UTF-8 names go to the ANSI
// code page or are refused; paths past MAX_PATH; and a DBCS name whose second byte is
// the backslash, which stays one name in both forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host_drives.h"
#include "platform/host/host_wide.h"
#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
const uint16_t kFlagUtf8 = 0x0800;

TestEntry Utf8Entry(const std::string& name, const std::string& data) {
  TestEntry entry = MakeEntry(name, data);
  entry.flags = kFlagUtf8;
  return entry;
}

// Plays a machine with another ANSI code page, or Windows 9x, for one test.
class NameFormsTest : public ExtractionTest {
 protected:
  ~NameFormsTest() override {
    SetHostCodePage(1252);
    SetHostWindows9x(false);
  }
};

const char kGreek[] = "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";  // ελληνικά
const char kJapanese[] = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";                           // 日本語
const char kTableUtf8[] = "\xE8\xA1\xA8";                                                  // 表
const char kTable932[] = "\x95\x5C";  // 表 in code page 932: its second byte is '\'
const char kPo932[] = "\x83\x7C";     // ポ in code page 932: its second byte is '|'
const char kPoUtf8[] = "\xE3\x83\x9D";
const char kDamaged[] =
    "Zip file is damaged, truncated, or has been changed since it was created.   If you downloaded this file, try "
    "downloading again.";
}  // namespace

TEST_F(NameFormsTest, UnicodeAndCodePageNamesSideBySide) {
  RunResult run = Run(MakeZip({
      Utf8Entry(std::string(kGreek) + "/" + kJapanese + ".txt", "utf-8"),
      MakeEntry("caf\xE9.txt", "1252"),  // no flag: code page 1252, as Windows 9x archives hold it
      Utf8Entry("plain/ascii.txt", "ascii"),
  }));
  ASSERT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/caf\xC3\xA9.txt", "OUT/plain/", "OUT/plain/ascii.txt",
                                                 std::string("OUT/") + kGreek + "/",
                                                 std::string("OUT/") + kGreek + "/" + kJapanese + ".txt"}));
  EXPECT_EQ(ReadOnC(std::string("OUT/") + kGreek + "/" + kJapanese + ".txt"), "utf-8");
  EXPECT_EQ(ReadOnC("OUT/caf\xC3\xA9.txt"), "1252");

  // The unzip folder, typed in the ANSI code page, leads the path of either form.
  RunSetup accented;
  accented.unzipFolder = "C:\\d\xE9j\xE0";
  run = Run(MakeZip({Utf8Entry(std::string(kGreek) + ".txt", "utf-8"), MakeEntry("caf\xE9.txt", "1252")}), accented);
  ASSERT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(ReadOnC(std::string("d\xC3\xA9j\xC3\xA0/") + kGreek + ".txt"), "utf-8");
  EXPECT_EQ(ReadOnC("d\xC3\xA9j\xC3\xA0/caf\xC3\xA9.txt"), "1252");
}

TEST_F(NameFormsTest, MessagesShowUnicodeNamesInTheAnsiCodePage) {
  // Greek has no characters in code page 1252: the name shows them as '?'. The boxes
  // record what they show, in UTF-8.
  RunResult run = Run(MakeZip({Utf8Entry(std::string("caf\xC3\xA9/") + kGreek + "/CON", "device")}));
  EXPECT_EQ(run.code, 2);
  const std::string greekShown(8, '?');
  EXPECT_EQ(run.error, "The archive holds an unsafe file name (a device name):\ncaf\xC3\xA9/" + greekShown +
                           "/CON\n\nUnzip operation cancelled.");

  RunSetup keep;
  keep.answers = {IDNO};
  Run(MakeZip({Utf8Entry(std::string("caf\xC3\xA9 ") + kGreek + ".txt", "1")}));
  run = Run(MakeZip({Utf8Entry(std::string("caf\xC3\xA9 ") + kGreek + ".txt", "2")}), keep);
  EXPECT_EQ(run.BoxTexts(),
            std::vector<std::string>{"File C:\\OUT\\caf\xC3\xA9 " + greekShown + ".txt already exists.  Overwrite file?"});
}

TEST_F(NameFormsTest, FlaggedNameThatIsNotUtf8IsDamage) {
  const char* const names[] = {
      "bad\xE9.txt",         // a code-page byte
      "over\xC0\xAF.txt",    // an overlong '/'
      "half\xED\xA0\x80.txt",  // a UTF-16 surrogate
      "cut\xE6\x97",         // a character cut short
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunResult run = Run(MakeZip({Utf8Entry("first.txt", "1"), Utf8Entry(name, "2")}));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.error, kDamaged);
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/first.txt"}));
  }
}

TEST_F(NameFormsTest, Windows9xTakesUnicodeNamesInTheAnsiCodePageOrRefusesThem) {
  SetHostWindows9x(true);
  RunResult run = Run(MakeZip({Utf8Entry("d\xC3\xA9j\xC3\xA0/caf\xC3\xA9.txt", "fits")}));
  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(ReadOnC("OUT/d\xC3\xA9j\xC3\xA0/caf\xC3\xA9.txt"), "fits");

  struct Case {
    std::string name;
    std::string shown;
  } cases[] = {
      {std::string("a/") + kJapanese + ".txt", "a/???.txt"},
      // No look-alike stands in: fullwidth A is not A, nor is a Greek alpha an a.
      {"\xEF\xBC\xA1.txt", "?.txt"},
      {"\xCE\xB1.txt", "?.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(OnDriveC("OUT"));
    run = Run(MakeZip({Utf8Entry("first.txt", "1"), Utf8Entry(c.name, "2")}));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.error, "Can't create output file: " + c.shown);
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/first.txt"}));
  }
}

TEST_F(NameFormsTest, PathsPastMaxPathAreWrittenInFull) {
  // Folders of 100 and 120 characters and a 50-byte name: past 260 characters, which the
  // wide functions take only behind "\\?\" (as Windows does).
  const std::string lFolder(100, 'L'), mFolder(120, 'M'), wFolder(100, 'W');
  const std::string name = std::string(kGreek) + "/" + std::string(20, 'n') + kJapanese + ".txt";
  SetHostShare("server", "share", dir_.File("c"));
  std::filesystem::create_directories(dir_.File("c/work/" + wFolder));
  ScopedCurrentDirectory here(dir_.File("c/work/" + wFolder));
  struct Case {
    const char* what;
    std::string unzipFolder;
  } cases[] = {
      {"a drive", "C:\\" + lFolder + "\\" + mFolder},
      {"a network share", "\\\\server\\share\\" + lFolder + "\\" + mFolder},
      {"a relative folder with dot-dots", "..\\..\\" + lFolder + "\\" + mFolder},
      {"the current folder", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC(lFolder));
    RunSetup setup;
    setup.unzipFolder = c.unzipFolder;
    std::string entryName = c.unzipFolder.empty() ? mFolder + "/" + name : name;
    RunResult run = Run(MakeZip({Utf8Entry(std::string(kGreek) + "/", ""), Utf8Entry(entryName, "deep")}), setup);
    EXPECT_EQ(run.code, 0) << run.error;
    std::string written = c.unzipFolder.empty() ? "work/" + wFolder + "/" + entryName : lFolder + "/" + mFolder + "/" + name;
    EXPECT_EQ(ReadOnC(written), "deep");
    // Done again, the file is there already: the existence test sees it.
    setup.answers = {IDNO};
    run = Run(MakeZip({Utf8Entry(entryName, "again")}), setup);
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(ReadOnC(written), "deep");
  }
}

TEST_F(NameFormsTest, DbcsNameWithABackslashByteStaysOneName) {
  SetHostCodePage(932);
  const std::string table932 = kTable932, tableUtf8 = kTableUtf8;
  RunResult run = Run(MakeZip({
      MakeEntry("ansi/" + table932 + "/" + table932 + ".txt", "932"),
      MakeEntry("ansi/" + table932 + "CON.txt", "not a device"),
      MakeEntry("ansi/" + std::string(kPo932) + ".txt", "not a forbidden character"),
      Utf8Entry("wide/" + tableUtf8 + "/" + tableUtf8 + ".txt", "utf-8"),
  }));
  ASSERT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/ansi/", "OUT/ansi/" + std::string(kPoUtf8) + ".txt",
                                                 "OUT/ansi/" + tableUtf8 + "/",
                                                 "OUT/ansi/" + tableUtf8 + "/" + tableUtf8 + ".txt",
                                                 "OUT/ansi/" + tableUtf8 + "CON.txt", "OUT/wide/",
                                                 "OUT/wide/" + tableUtf8 + "/",
                                                 "OUT/wide/" + tableUtf8 + "/" + tableUtf8 + ".txt"}));
  EXPECT_EQ(ReadOnC("OUT/ansi/" + tableUtf8 + "/" + tableUtf8 + ".txt"), "932");
  EXPECT_EQ(ReadOnC("OUT/wide/" + tableUtf8 + "/" + tableUtf8 + ".txt"), "utf-8");
}

TEST_F(NameFormsTest, SuperscriptDigitsNameDevicesToo) {
  // Windows takes COM and LPT with a superscript 1, 2 or 3 for devices as well.
  for (const char* name : {"COM\xC2\xB9", "lpt\xC2\xB2.txt", "docs/Com\xC2\xB3 .log"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(OnDriveC("OUT"));
    RunResult run = Run(MakeZip({Utf8Entry(name, "device")}));
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.error.find("(a device name)"), std::string::npos) << run.error;
    EXPECT_FALSE(std::filesystem::exists(OnDriveC("OUT")));
  }
  RunResult run = Run(MakeZip({Utf8Entry("COM\xC2\xB9\xC2\xB9.txt", "1"), Utf8Entry("LPT\xC2\xB4", "2")}));
  EXPECT_EQ(run.code, 0) << run.error;
}
