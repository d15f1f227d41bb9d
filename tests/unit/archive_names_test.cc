// Entry names as their writers meant them: the UTF-8 flag, the Unicode Path field, code
// page 437 from DOS and Windows writers, ASCII; folders by their DOS attribute, symbolic
// links; and the names refused because they cannot be known, stored or told apart.
#include "builder/zip/archive_names.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "builder/zip/zip_rewrite.h"
#include "unit/round_trip.h"
#include "unit/zip_writer.h"

namespace {
// Every entry that Named makes holds these 25 bytes, the count that the refusal for a data-holding
// DOS folder reports.
const std::string kText = "Some text for the entry.\n";
// Host numbers go into the high byte of version made by; the cases below show the reader choosing
// a name's character set, and whether to heed the DOS folder bit, by this host.
const uint16_t kDos = 0, kUnix = 3, kHpfs = 6, kMacClassic = 7, kNtfs = 11, kVfat = 14;

// Builds a deflated entry of kText under the given raw name bytes; flags default to 0, and the
// cases pass 0x800 for the UTF-8 flag.
TestEntry Named(const std::string& name, uint8_t host, uint16_t flags = 0) {
  TestEntry entry = MakeEntry(name, kText);
  // Shift binds tighter than |, so the host lands in the high byte and 30 in the low one: for
  // kUnix, 3 << 8 | 30 gives 0x031E.
  entry.versionMadeBy = static_cast<uint16_t>(host << 8 | 30);
  entry.flags = flags;
  return entry;
}

// An empty stored entry; it is a folder only by a trailing slash in its name or by a DOS attribute
// that the caller sets afterwards.
TestEntry Folder(const std::string& name, uint8_t host = kDos) {
  TestEntry entry = Named(name, host);
  entry.data = "";
  entry.method = 0;
  return entry;
}

// A Unicode Path field: version 1, the CRC-32 of `headerName`, the UTF-8 name.
std::vector<uint8_t> UnicodePath(const std::string& utf8, const std::string& headerName) {
  // Header ID bytes 0x75 0x70 in little-endian order, then a data size that counts the version
  // byte and the 4 CRC bytes (5) plus the name; only the size's low byte is filled and the high
  // byte stays 0. The version byte is 1.
  std::vector<uint8_t> block = {0x75, 0x70, static_cast<uint8_t>(5 + utf8.size()), 0, 1};
  // The reader heeds the field only when this CRC matches the name in the header, so passing
  // another name here makes a field that is passed over.
  uint32_t crc = Crc32Of(headerName);
  // The CRC goes out least significant byte first, as ZIP fields are little-endian.
  for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  block.insert(block.end(), utf8.begin(), utf8.end());
  return block;
}

// Replaces any extra data with this one field; crcOf may differ from the entry's own name to model
// a stale field.
TestEntry WithUnicodePath(TestEntry entry, const std::string& utf8, const std::string& crcOf) {
  entry.extra = UnicodePath(utf8, crcOf);
  return entry;
}

// The refusal, or "" with the warnings joined by " | " when the archive is taken.
std::string Outcome(const std::vector<uint8_t>& input, int codePage = 1252) {
  // MakeArchiveWalkable takes the archive by pointer, so it works on a copy and leaves the
  // caller's bytes intact.
  std::vector<uint8_t> zip = input;
  ZipArchive archive;
  std::vector<std::string> warnings;
  std::string error;
  // On refusal only the error is returned; any warnings gathered so far are dropped.
  if (!MakeArchiveWalkable(&zip, codePage, &archive, &warnings, &error)) return error;
  std::string joined;
  // The first warning gets the "warning: " prefix and later ones follow " | ", so an archive taken
  // without warnings yields "", the same as the expected outcome for names that raise nothing.
  for (const std::string& warning : warnings) joined += (joined.empty() ? "warning: " : " | ") + warning;
  return joined;
}

// All other options keep their defaults, so a case differs from another only by the host code
// page.
SfxOptions InCodePage(int codePage) {
  SfxOptions options;
  options.codePage = codePage;
  return options;
}
}  // namespace

TEST(ArchiveNames, NamesComeOutAsTheirWritersMeantThem) {
  const std::string oelfaesser = "\xC3\x96lf\xC3\xA4sser.txt";  // "Ölfässer.txt" in UTF-8
  // The cases expect this to come out as oelfaesser, so these are the code page 437 bytes of the
  // same name.
  const std::string inCp437 = "\x99lf\x84sser.txt";
  const std::string mir = "\xD0\xBC\xD0\xB8\xD1\x80.txt";  // "мир.txt" in UTF-8
  // The stored data of a link is its target path, which becomes the extracted file's content.
  TestEntry link = Named("latest", kUnix);
  link.data = "releases/1.0";
  link.method = 0;
  // Octal 0120777 is the Unix symbolic-link file type with all permissions, held in the upper 16
  // bits of the external attributes.
  link.externalAttributes = 0120777u << 16;
  TestEntry dosFolder = Folder("docs", kNtfs);
  // 0x10 in the low byte is the DOS directory attribute, which makes the entry a folder without a
  // trailing slash; it comes out as "docs/".
  dosFolder.externalAttributes = 0x10;
  TestEntry unixFolderBit = Named("plain", kUnix);
  // The same bit from a Unix host is ignored, so the entry stays the file "plain" with its 25
  // bytes.
  unixFolderBit.externalAttributes = 0x10;
  // Stored as UTF-8 by default, or in a code page (and read back in it): either way the
  // names come out in UTF-8 on the host.
  struct Case {
    const char* what;
    std::vector<TestEntry> entries;
    // The files and folders expected after extraction, folders with a trailing slash and empty
    // content.
    Tree tree;
    // The code page of the host that is passed to the builder: kUtf8Names or a Windows code page;
    // the expected tree is in UTF-8 either way.
    int codePage;
  } cases[] = {
      {"the UTF-8 flag", {Named(oelfaesser, kDos, 0x800)}, {{oelfaesser, kText}}, kUtf8Names},
      {"the flag before a Unicode Path field",
       {WithUnicodePath(Named(oelfaesser, kUnix, 0x800), "other.txt", oelfaesser)}, {{oelfaesser, kText}}, 1252},
      {"a Unicode Path field for the header's name",
       {WithUnicodePath(Named("?lf?sser.txt", kUnix), oelfaesser, "?lf?sser.txt")}, {{oelfaesser, kText}}, kUtf8Names},
      {"a Unicode Path field made for another name is passed over",
       {WithUnicodePath(Named(inCp437, kNtfs), "wrong.txt", "renamed.txt")}, {{oelfaesser, kText}}, 1252},
      {"code page 437 from DOS", {Named(inCp437, kDos)}, {{oelfaesser, kText}}, kUtf8Names},
      {"code page 437 from NTFS", {Named(inCp437, kNtfs)}, {{oelfaesser, kText}}, 1252},
      {"code page 437 from VFAT", {Named(inCp437, kVfat)}, {{oelfaesser, kText}}, kUtf8Names},
      {"code page 437 from HPFS", {Named(inCp437, kHpfs)}, {{oelfaesser, kText}}, 1252},
      {"code page 437 to 1250", {Named(inCp437, kDos)}, {{oelfaesser, kText}}, 1250},
      {"ASCII from anywhere", {Named("plain.txt", kMacClassic)}, {{"plain.txt", kText}}, 1252},
      {"UTF-8 from Unix without the flag, as Info-ZIP zip writes it", {Named(mir, kUnix)}, {{mir, kText}}, 1251},
      {"UTF-8 from Unix without the flag, to UTF-8", {Named(mir, kUnix)}, {{mir, kText}}, kUtf8Names},
      {"UTF-8 from a DOS host without the flag, as fastjar writes it", {Named(oelfaesser, kDos)},
       {{oelfaesser, kText}}, 1252},
      {"folders by their DOS attribute",
       {dosFolder, Named("docs/a.txt", kNtfs)},
       {{"docs/", ""}, {"docs/a.txt", kText}}, kUtf8Names},
      {"the folder bit of a Unix writer means nothing", {unixFolderBit}, {{"plain", kText}}, 1252},
      {"a symbolic link becomes a file holding its target", {link}, {{"latest", "releases/1.0"}}, kUtf8Names},
  };
  // Each case is built into a self-extractor and extracted; exit code 0 and the exact tree must
  // both hold.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundTrip trip = BuildAndExtract(MakeZip(c.entries), "", InCodePage(c.codePage));
    EXPECT_EQ(trip.code, 0) << trip.error;
    EXPECT_EQ(trip.tree, c.tree);
  }
  // The plain first entry raises nothing, so the joined outcome holds exactly one warning, the
  // link's.
  EXPECT_EQ(Outcome(MakeZip({Named("a.txt", kUnix), link})),
            "warning: entry \"latest\": a symbolic link; it becomes a file that holds the link's target, as unzip "
            "programs on Windows make it");
}

TEST(ArchiveNames, RefusesNamesThatCannotBeKnownOrStored) {
  TestEntry dosFolderWithData = Named("docs", kDos);
  // The DOS folder attribute on an entry that keeps its 25 bytes of data and has no trailing
  // slash.
  dosFolderWithData.externalAttributes = 0x10;
  const struct {
    const char* what;
    TestEntry entry;
    // The host code page: 1251 shows a code page 437 letter that has no place in the target, while
    // 1252 is the default.
    int codePage;
    // The whole expected outcome; names in it are as read, e.g. "\x99lf.txt" from DOS is reported
    // as "\xC3\x96lf.txt".
    std::string refusal;
  } cases[] = {
      {"Latin-1 from Unix", Named("na\xEFve.txt", kUnix), 1252,
       "entry \"na\xEFve.txt\": the character set of its name cannot be known: it is neither ASCII nor UTF-8, "
       "carries neither the UTF-8 flag nor a Unicode Path field, and was written on Unix, which implies none; use "
       "--name-charset to say which character set its names are in"},
      {"Shift-JIS from Unix, a trail byte 0x5C", Named("\x83\x5C.txt", kUnix), 1252,
       "entry \"\x83\x5C.txt\": the character set of its name cannot be known: it is neither ASCII nor UTF-8, "
       "carries neither the UTF-8 flag nor a Unicode Path field, and was written on Unix, which implies none; use "
       "--name-charset to say which character set its names are in"},
      {"Mac Roman from the classic Mac OS", Named("caf\x8E.txt", kMacClassic), 1252,
       "entry \"caf\x8E.txt\": the character set of its name cannot be known: it is neither ASCII nor UTF-8, "
       "carries neither the UTF-8 flag nor a Unicode Path field, and was written on the classic Mac OS, which "
       "implies none; use --name-charset to say which character set its names are in"},
      {"flagged but not UTF-8", Named("caf\xE9.txt", kUnix, 0x800), 1252,
       "entry \"caf\xE9.txt\": its name is flagged as UTF-8 but is not UTF-8"},
      {"a NUL first", Named(std::string("\0evil.txt", 9), kDos), 1252,
       "an entry's name holds a NUL byte (it starts \"\")"},
      {"a NUL inside", Named(std::string("docs/a\0.txt", 11), kUnix), 1252,
       "an entry's name holds a NUL byte (it starts \"docs/a\")"},
      {"a NUL inside a Unicode Path name",
       WithUnicodePath(Named("caf\x82.txt", kDos), std::string("caf\xC3\xA9\0.exe", 10), "caf\x82.txt"), 1252,
       "an entry's name holds a NUL byte (it starts \"caf\xC3\xA9\")"},
      {"a folder by its DOS attribute that holds data", dosFolderWithData, 1252,
       "entry \"docs\": its DOS attributes make it a folder, but it holds 25 bytes"},
      {"code page 437 letters that code page 1251 lacks", Named("\x99lf.txt", kDos), 1251,
       "entry \"\xC3\x96lf.txt\": \"\xC3\x96\" has no character in code page 1251 (the name is read in code page "
       "437, as DOS and Windows writers store names without the UTF-8 flag; --name-charset reads it in another)"},
      {"box drawing of code page 437", Named("\xC9\xCD.txt", kDos), 1252,
       "entry \"\xE2\x95\x94\xE2\x95\x90.txt\": \"\xE2\x95\x94\" has no character in code page 1252 (the name is "
       "read in code page 437, as DOS and Windows writers store names without the UTF-8 flag; --name-charset reads "
       "it in another)"},
  };
  // A harmless entry comes first, so each refusal is shown to concern the second entry and nothing
  // is warned before it.
  for (const auto& c : cases)
    EXPECT_EQ(Outcome(MakeZip({Named("fine.txt", kDos), c.entry}), c.codePage), c.refusal) << c.what;
}

// Names whose writer used another code page than 437 and said nothing of it: refused
// without --name-charset, the option naming itself; with it every name without the flag
// or a field is read in that set, also one a DOS writer's would be read in code page 437,
// while flagged names and Unicode Path fields keep their own meaning.
TEST(ArchiveNames, NamesOfAnUndeclaredCharacterSetAreReadInTheOneGiven) {
  // The first is the CP866 spelling of the second, the UTF-8 name expected after extraction.
  const std::string mirCp866 = "\xAC\xA8\xE0.txt", mir = "\xD0\xBC\xD0\xB8\xD1\x80.txt";  // "мир.txt"
  const std::string docsCp866 = "\x84\xAE\xAA\xE3\xAC\xA5\xAD\xE2\xEB/", docs = "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83"
                                                                           "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B/";
  const std::string da = "\xD0\xB4\xD0\xB0.txt", net = "\xD0\xBD\xD0\xB5\xD1\x82.txt";  // "да.txt", "нет.txt"
  // Unix CP866 names, a DOS CP866 name, a flagged UTF-8 name, a Unicode Path field and plain ASCII
  // in one archive, to show which of them --name-charset changes.
  const std::vector<uint8_t> zip =
      MakeZip({Folder(docsCp866, kUnix), Named(docsCp866 + mirCp866, kUnix), Named("\xAC\xA8\xE0-dos.txt", kDos),
               Named(da, kUnix, 0x800), WithUnicodePath(Named("\xAC.txt", kUnix), net, "\xAC.txt"),
               Named("plain.txt", kUnix)});
  // Without --name-charset the first entry in archive order, the CP866 folder, is what gets
  // refused.
  EXPECT_EQ(Outcome(zip), "entry \"" + docsCp866 +
                              "\": the character set of its name cannot be known: it is neither ASCII nor UTF-8, "
                              "carries neither the UTF-8 flag nor a Unicode Path field, and was written on Unix, which "
                              "implies none; use --name-charset to say which character set its names are in");
  SfxOptions options;
  options.zipInput.nameCharset = "CP866";
  // The same tree must come out whether the host stores UTF-8 or code page 1251.
  for (int codePage : {kUtf8Names, 1251}) {
    SCOPED_TRACE(codePage);
    options.codePage = codePage;
    RoundTrip trip = BuildAndExtract(zip, "", options);
    EXPECT_EQ(trip.code, 0) << trip.error;
    // The DOS entry comes out in Cyrillic too, so the named set overrides code page 437; the
    // flagged name and the Unicode Path name keep their own meaning.
    EXPECT_EQ(trip.tree, (Tree{{docs, ""},
                               {docs + mir, kText},
                               {"\xD0\xBC\xD0\xB8\xD1\x80-dos.txt", kText},
                               {da, kText},
                               {net, kText},
                               {"plain.txt", kText}}));
  }
  // Bytes that are no text of the set named are refused, naming the option.
  options.zipInput.nameCharset = "SHIFT_JIS";
  // options.codePage is still 1251, left over from the last pass of the loop.
  RoundTrip refused = BuildAndExtract(MakeZip({Named("\x83.txt", kUnix)}), "", options);
  EXPECT_EQ(refused.error, "entry \"\x83.txt\": its name is not text in SHIFT_JIS (--name-charset)");
}

// Names that are one place on Windows would prompt, overwrite each other or fail part-way
// ("Can't create output file"): they are refused, both entries named.
TEST(ArchiveNames, RefusesNamesThatAreOnePlaceOnWindows) {
  TestEntry dosFolder = Folder("a/b", kDos);
  // A DOS folder attribute on a name without a slash; the refusal spells it "a/b/".
  dosFolder.externalAttributes = 0x10;
  const struct {
    const char* what;
    std::vector<TestEntry> entries;
    int codePage;
    // The exact refusal: both entries are named, and for a clash of file and folder the file comes
    // first whatever the archive order, as in "a/b" before "A/B/c.txt".
    std::string refusal;
  } cases[] = {
      {"a file beside a folder of its name", {Named("a/b", kDos), Folder("a/b/")}, 1252,
       "entries \"a/b\" and \"a/b/\": a file and a folder of the same name"},
      {"a file where a later name needs a folder", {Named("a/b", kDos), Named("a/b/c.txt", kDos)}, 1252,
       "entries \"a/b\" and \"a/b/c.txt\": a file and a folder of the same name"},
      {"a file beside a folder of its name at the top", {Named("a", kDos), Folder("a/")}, 1252,
       "entries \"a\" and \"a/\": a file and a folder of the same name"},
      {"a file at the top where a later name needs a folder", {Named("a", kDos), Named("a/c.txt", kDos)}, 1252,
       "entries \"a\" and \"a/c.txt\": a file and a folder of the same name"},
      {"a file where an earlier name needs a folder", {Named("A/B/c.txt", kDos), Named("a/b", kDos)}, 1252,
       "entries \"a/b\" and \"A/B/c.txt\": a file and a folder of the same name"},
      {"a folder by its DOS attribute beside a file", {Named("a/b", kDos), dosFolder}, 1252,
       "entries \"a/b\" and \"a/b/\": a file and a folder of the same name"},
      {"ASCII names equal but for case", {Named("Readme.txt", kDos), Named("README.TXT", kDos)}, 1252,
       "entries \"Readme.txt\" and \"README.TXT\": the names differ only in case, which Windows does not tell "
       "apart"},
      {"Latin letters of code page 1252", {Named("caf\x82.txt", kDos), Named("CAF\x90.TXT", kDos)}, 1252,
       "entries \"caf\xC3\xA9.txt\" and \"CAF\xC3\x89.TXT\": the names differ only in case, which Windows does not "
       "tell apart"},
      {"Cyrillic letters of code page 1251",
       {Named("\xD0\xBC\xD0\xB8\xD1\x80", kUnix), Named("\xD0\x9C\xD0\x98\xD0\xA0", kUnix)}, 1251,
       "entries \"\xD0\xBC\xD0\xB8\xD1\x80\" and \"\xD0\x9C\xD0\x98\xD0\xA0\": the names differ only in case, which "
       "Windows does not tell apart"},
      {"Greek final sigma", {Named("\xCF\x82", kUnix), Named("\xCE\xA3", kUnix)}, 1253,
       "entries \"\xCF\x82\" and \"\xCE\xA3\": the names differ only in case, which Windows does not tell apart"},
      {"a folder in another case", {Named("Docs/a.txt", kDos), Named("docs/b.txt", kDos), Named("DOCS/a.TXT", kDos)},
       1252, "entries \"Docs/a.txt\" and \"DOCS/a.TXT\": the names differ only in case, which Windows does not tell "
             "apart"},
      {"the same name twice", {Named("a.txt", kDos), Named("a.txt", kDos)}, 1252,
       "entry \"a.txt\": the name appears twice"},
      {"the same folder twice", {Folder("d/"), Folder("d/")}, 1252, "entry \"d/\": the name appears twice"},
      {"two spellings of one path", {Named("a/b.txt", kDos), Named("a\\./b.txt", kDos)}, 1252,
       "entries \"a/b.txt\" and \"a\\./b.txt\": two spellings of one path"},
  };
  // Each case runs in its own code page, since case folding of non-ASCII letters follows it.
  for (const auto& c : cases) EXPECT_EQ(Outcome(MakeZip(c.entries), c.codePage), c.refusal) << c.what;
  // The leading "a/b", "a/bc" and "a/" coexist, so a name that merely shares a prefix with a file
  // does not count as needing it as a folder; only the flagged dotless i clashes with "i.txt".
  EXPECT_EQ(Outcome(MakeZip({Named("a/b", kDos), Named("a/bc", kDos), Folder("a/"), Named("i.txt", kDos),
                             Named("\xC4\xB1.txt", kUnix, 0x800)})),
            "entries \"i.txt\" and \"\xC4\xB1.txt\": the names differ only in case, which Windows does not tell apart")
      << "dotless i upper-cases to I";
  // The literal is split so that the 'e' is not read as a further hex digit of the \xE1 escape; an
  // outcome of "" means the archive is taken with no warnings.
  EXPECT_EQ(Outcome(MakeZip({Named("a/b", kDos), Named("a/bc", kDos), Folder("a/"), Named("stra\xE1" "e", kDos),
                             Named("STRASSE", kDos)})),
            "")
      << "names that only a full case mapping would join are two names";
  // Scripts beyond the code pages: Latin with caron, Roman numerals, circled letters, Greek with breathing.
  const struct {
    const char* lower;
    const char* upper;
  } pairs[] = {{"\xC7\x8E", "\xC7\x8D"},
               {"\xE2\x85\xB0", "\xE2\x85\xA0"},
               {"\xE2\x93\x90", "\xE2\x92\xB6"},
               {"\xE1\xBC\x80", "\xE1\xBC\x88"}};
  for (const auto& pair : pairs) {
    // Both names get ".txt" and are stored with the UTF-8 flag from Unix, so only their first
    // character differs.
    const std::string lower = std::string(pair.lower) + ".txt", upper = std::string(pair.upper) + ".txt";
    // Under the default code page 1252 these pairs are still refused, so case comparison reaches
    // past the letters of the target code page.
    EXPECT_EQ(Outcome(MakeZip({Named(lower, kUnix, 0x800), Named(upper, kUnix, 0x800)})),
              "entries \"" + lower + "\" and \"" + upper +
                  "\": the names differ only in case, which Windows does not tell apart");
  }
}
