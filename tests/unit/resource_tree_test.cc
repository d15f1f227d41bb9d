// The resource section: the tree the MinGW tools wrote read as it is, laid out again and
// read back the same, the section grown, shrunk and added with .reloc moved behind it
// (checked by objdump and wrestool), and malformed directories refused with a reason.
#include "builder/pe/resource_tree.h"

#include <gtest/gtest.h>
#include <string.h>

#include "builder/pe/pe_image.h"
#include "format/le_fields.h"
#include "unit/pe_fixture.h"
#include "unit/test_files.h"

namespace {
// Offsets in the optional header: SizeOfImage, and the resource and relocation directories.
const size_t kSizeOfImage = 56, kResourceEntry = 96 + 8 * 2, kRelocationEntry = 96 + 8 * 5;

// Each UTF-16 code unit is narrowed to one char, which keeps the text readable only for the ASCII
// names these tests use.
std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A named key prints its text and a numbered one its decimal value, so a named type reads
// "ARTWORK" and a numbered language reads "1033".
std::string KeyText(const ResourceId& id) { return id.named ? Utf8(id.name) : std::to_string(id.number); }

// "type/name/language size" for every resource, in the tree's order.
std::string Listing(const ResourceTree& tree) {
  // Lines keep the tree's own order, so comparing two listings checks the order as well as the
  // keys and sizes.
  std::string text;
  for (const Resource& r : tree.resources)
    text += KeyText(r.type) + "/" + KeyText(r.name) + "/" + KeyText(r.language) + " " +
            std::to_string(r.data.size()) + "\n";
  return text;
}

// A failed read is recorded as a non-fatal expectation with the reader's reason, and whatever was
// filled in is still returned, so the test goes on to report its other differences.
ResourceTree ReadTree(const std::vector<uint8_t>& program) {
  ResourceTree tree;
  std::string error;
  EXPECT_TRUE(ReadProgramResources(program, &tree, &error)) << error;
  return tree;
}

// What an independent reader makes of a program, by file path.
std::string ToolOutput(const std::string& command, const std::vector<uint8_t>& program) {
  // The program is written to a temporary folder and its path is single-quoted for the shell;
  // stderr is merged into the text, so a failing tool's message shows beside the non-zero status.
  TempDir dir;
  WriteBytes(dir.File("program.exe"), program);
  int status = 0;
  std::string out = CommandOutput(command + " '" + dir.File("program.exe") + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

// wrestool's listing without the offsets, which change with the layout.
std::string WrestoolListing(const std::vector<uint8_t>& program) {
  std::string out = ToolOutput("wrestool -l", program), kept;
  // Each line, an unterminated last one included, is copied with a newline added, so the result
  // always ends in one.
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find('\n', at);
    std::string line = out.substr(at, end - at);
    size_t offset = line.find("offset=");
    // The field is cut up to and including the following space; when "offset=" ends the line, find
    // returns npos, npos + 1 wraps to 0, and the wrapped count erases to the line's end.
    if (offset != std::string::npos) line.erase(offset, line.find(' ', offset) + 1 - offset);
    kept += line + "\n";
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return kept;
}

// objdump's reading of the base relocations: which addresses the loader patches.
std::string Relocations(const std::vector<uint8_t>& program) {
  std::string out = ToolOutput("i686-w64-mingw32-objdump -p", program);
  // The text runs from the relocation heading to the resource directory heading after it, or to
  // the end when there is none; a missing relocation heading fails the test and yields an empty
  // string.
  size_t from = out.find("PE File Base Relocations");
  EXPECT_NE(from, std::string::npos) << out;
  if (from == std::string::npos) return "";
  size_t resources = out.find("The .rsrc Resource Directory", from);
  return out.substr(from, resources == std::string::npos ? std::string::npos : resources - from);
}

PeImage Layout(const std::vector<uint8_t>& program) {
  PeImage image;
  std::string error;
  EXPECT_TRUE(ReadPeImage(program, &image, &error)) << error;
  return image;
}

// The relocation directory lies inside .reloc, which is the last section and ends the
// image, and the resources' directory is the .rsrc section.
void ExpectConsistentLayout(const std::vector<uint8_t>& program, uint32_t resourceSize) {
  // An ASSERT here stops only this helper: with fewer than two sections, the remaining checks are
  // skipped but the test goes on.
  const PeImage image = Layout(program);
  ASSERT_GE(image.sections.size(), 2u);
  const PeSection& reloc = image.sections.back();
  const PeSection& rsrc = image.sections[image.sections.size() - 2];
  EXPECT_EQ(rsrc.name, ".rsrc");
  EXPECT_EQ(reloc.name, ".reloc");
  // The resource directory's address and size and the relocation directory's address must match
  // the last two section headers and the size the caller expects.
  EXPECT_EQ(PeField(program, kResourceEntry), rsrc.virtualAddress);
  EXPECT_EQ(PeField(program, kResourceEntry + 4), resourceSize);
  EXPECT_EQ(PeField(program, kRelocationEntry), reloc.virtualAddress);
  // .reloc may start later than .rsrc's end but must never overlap it.
  EXPECT_GE(reloc.virtualAddress, rsrc.virtualAddress + rsrc.virtualSize);
  // SizeOfImage is .reloc's end rounded up to 4 KiB: .reloc at 0x9000 with virtual size 0x1C4 ends
  // at 0x91C4, and (0x91C4 + 0xFFF) & ~0xFFF gives 0xA000.
  EXPECT_EQ(PeField(program, kSizeOfImage), (reloc.virtualAddress + reloc.virtualSize + 0xFFF) & ~0xFFFu);
  // The file ends exactly at .reloc's raw data, with nothing after it.
  EXPECT_EQ(program.size(), size_t{reloc.rawOffset} + reloc.rawSize);
}

// The program is taken by value, so the caller's bytes stay as they were; a refusal fails the test
// and returns the copy as the writer left it.
std::vector<uint8_t> Rewritten(std::vector<uint8_t> program, const ResourceTree& tree) {
  std::string error;
  EXPECT_TRUE(WriteProgramResources(&program, tree, &error)) << error;
  return program;
}
}  // namespace

TEST(ResourceTree, ReadsTheTreeTheToolsWrote) {
  // Named types and names first (sorted case-blind), then numbers: the keys and sizes
  // `wrestool -l` lists for the fixture.
  EXPECT_EQ(Listing(ReadTree(FixtureProgram())),
            "ARTWORK/7/1033 198\n3/1/1033 176\n10/NOTES/1033 23\n10/NOTES2/1033 32\n10/3/1031 6\n"
            "10/3/1033 24\n14/1/1033 20\n16/1/1033 508\n24/1/1033 33\n");
  // A program without resources reads successfully as an empty tree rather than as an error.
  EXPECT_TRUE(ReadTree(BareFixtureProgram()).resources.empty());
}

TEST(ResourceTree, LaysOutWhatItReadsAndReadsItBackTheSame) {
  const std::vector<uint8_t> program = FixtureProgram();
  const ResourceTree tree = ReadTree(program);
  // Layout and reading both take the section's address, because a data entry's location is
  // compared against it: a value below the address counts as outside the section.
  const uint32_t address = ResourceSectionAddress(program, Layout(program));
  const std::vector<uint8_t> section = LayOutResourceTree(tree, address);
  ResourceTree again;
  std::string error;
  ASSERT_TRUE(ReadResourceTree(section, address, &again, &error)) << error;
  EXPECT_EQ(Listing(again), Listing(tree));
  // Listings compare only keys and sizes, so the data is compared byte for byte here.
  for (size_t i = 0; i < tree.resources.size(); ++i) EXPECT_EQ(again.resources[i].data, tree.resources[i].data) << i;
  // Laying out what was read gives the very same bytes, so the layout depends on nothing but the
  // tree and the address.
  EXPECT_EQ(LayOutResourceTree(again, address), section);

  // Rewriting the whole program with the same tree must leave what wrestool and objdump see
  // unchanged, apart from the offsets WrestoolListing drops.
  const std::vector<uint8_t> rewritten = Rewritten(program, tree);
  EXPECT_EQ(WrestoolListing(rewritten), WrestoolListing(program));
  EXPECT_EQ(Relocations(rewritten), Relocations(program));
  // The resource directory's recorded size is the laid-out section's length.
  ExpectConsistentLayout(rewritten, static_cast<uint32_t>(section.size()));
}

TEST(ResourceTree, NamesAreLaidOutInCaseBlindOrder) {
  // Windows finds a named resource by a binary search over names compared in upper case:
  // "_under" comes after "zeta" there ('_' follows 'Z'), and "B2" before "beta".
  ResourceTree tree;
  for (const char16_t* name : {u"zeta", u"_under", u"beta", u"Alpha", u"B2"}) {
    ResourceId id;
    id.named = true;
    id.name = name;
    // Every resource shares type 10 and language 1033 and holds one byte, so only the names decide
    // the order.
    tree.resources.push_back({NumberedId(10), id, NumberedId(1033), {'x'}, 0});
  }
  const uint32_t address = 0x9000;
  ResourceTree again;
  std::string error;
  ASSERT_TRUE(ReadResourceTree(LayOutResourceTree(tree, address), address, &again, &error)) << error;
  // The names go in unsorted, so this order comes from the layout; in upper case, "B2" precedes
  // "BETA" because '2' (0x32) sorts before 'E' (0x45).
  EXPECT_EQ(Listing(again), "10/Alpha/1033 1\n10/B2/1033 1\n10/beta/1033 1\n10/zeta/1033 1\n10/_under/1033 1\n");
}

TEST(ResourceTree, GrowsAndShrinksWithRelocMovedBehind) {
  const std::vector<uint8_t> program = FixtureProgram();
  const PeImage before = Layout(program);
  // .reloc's address before any rewrite is the reference for both the grown and the shrunk
  // program.
  const uint32_t relocAddress = before.sections.back().virtualAddress;

  ResourceTree grown = ReadTree(program);
  // Adding 9000 bytes under type 10, name 99 makes .rsrc grow and .reloc move to a higher address.
  grown.resources.push_back({NumberedId(10), NumberedId(99), NumberedId(1033), std::vector<uint8_t>(9000, 0xA5), 0});
  const std::vector<uint8_t> big = Rewritten(program, grown);
  EXPECT_GT(Layout(big).sections.back().virtualAddress, relocAddress);
  // Of the 9000 bytes added, more than 8000 must show in the file's length.
  EXPECT_GT(big.size(), program.size() + 8000);
  // .reloc's contents survive the move: objdump lists the same patched addresses.
  EXPECT_EQ(Relocations(big), Relocations(program));
  // After growing, the resource directory's recorded size equals .rsrc's virtual size; Layout
  // parses the image again on each call.
  ExpectConsistentLayout(big, static_cast<uint32_t>(Layout(big).sections[Layout(big).sections.size() - 2].virtualSize));
  EXPECT_EQ(ReadTree(big).resources.size(), grown.resources.size());
  // wrestool must show the added entry as type 10, rcdata, with all 9000 bytes.
  EXPECT_NE(WrestoolListing(big).find("--type=10 --name=99 --language=1033 [type=rcdata size=9000]"),
            std::string::npos)
      << WrestoolListing(big);

  ResourceTree shrunk;
  shrunk.resources.push_back({NumberedId(24), NumberedId(1), NumberedId(1033), {'<', 'a', '/', '>'}, 0});
  // Rewriting the grown program, not the original, with a one-resource tree checks shrinking from
  // the larger layout.
  const std::vector<uint8_t> small = Rewritten(big, shrunk);
  EXPECT_LT(small.size(), program.size());
  // .reloc returns to its first address, so a shrink moves it back down instead of leaving a gap.
  EXPECT_EQ(Layout(small).sections.back().virtualAddress, relocAddress);
  EXPECT_EQ(Relocations(small), Relocations(program));
  EXPECT_EQ(Listing(ReadTree(small)), "24/1/1033 4\n");
}

TEST(ResourceTree, AddsASectionWhereThereIsNone) {
  const std::vector<uint8_t> bare = BareFixtureProgram();
  const PeImage before = Layout(bare);
  // The bare program must end in .reloc for the new section to take its place.
  ASSERT_EQ(before.sections.back().name, ".reloc");
  const ResourceTree tree = ReadTree(FixtureProgram());
  const std::vector<uint8_t> added = Rewritten(bare, tree);
  EXPECT_EQ(Layout(added).sections.size(), before.sections.size() + 1);
  // The new section sits at .reloc's old index and address, so .reloc has moved behind it.
  EXPECT_EQ(Layout(added).sections[before.sections.size() - 1].virtualAddress,
            before.sections.back().virtualAddress) << "the resources take .reloc's place";
  // Resources copied from the fixture give the fixture's wrestool listing, offsets aside.
  EXPECT_EQ(WrestoolListing(added), WrestoolListing(FixtureProgram()));
  EXPECT_EQ(Relocations(added), Relocations(bare));
  // The expected size is read back from the written directory entry itself, so here only the
  // layout is checked, not the size.
  ExpectConsistentLayout(added, PeField(added, kResourceEntry + 4));
}

TEST(ResourceTree, RefusesWhatCannotBeLaidOutAgain) {
  const std::vector<uint8_t> program = FixtureProgram();
  const PeImage image = Layout(program);
  // Section headers are 40 bytes each, so with five sections the last header starts at
  // sectionTable + 160.
  const size_t lastHeader = image.sectionTable + 40 * (image.sections.size() - 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* reason;
  } cases[] = {
      {"a section other than .reloc after the resources", program, "section .other follows the resources"},
      {"bytes after the last section", program, "data after its last section"},
      {"a signature", program, "the program is signed"},
      {"no PE signature", program, "no PE signature"},
  };
  // The 8-byte name field gets the 7 characters of ".other" plus the literal's terminating NUL.
  memcpy(&cases[0].file[lastHeader], ".other\0", 8);
  cases[1].file.push_back(0);
  // Read32 at 60 gives the PE header's offset; 24 more bytes pass the signature and file header,
  // and 96 + 8 * 4 + 4 is the size field of the certificate table entry, which a non-zero value
  // marks as present.
  Write32(&cases[2].file[Read32(&program[60]) + 24 + 96 + 8 * 4 + 4], 0x200);
  // The first byte of the PE signature is overwritten.
  cases[3].file[Read32(&program[60])] = 'X';
  for (Case& c : cases) {
    std::string error;
    // Each case writes into a copy, and a refusal must leave that copy byte for byte as it was.
    std::vector<uint8_t> file = c.file;
    EXPECT_FALSE(WriteProgramResources(&file, ReadTree(program), &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(file, c.file) << c.what << ": left as it was";
  }
}

TEST(ResourceTree, RefusesMalformedDirectories) {
  const uint32_t kAddress = 0x6000;
  ResourceTree one;
  // One numbered three-byte resource gives the small layout the cases edit; the named variant
  // differs only in its name key being a string.
  one.resources.push_back({NumberedId(10), NumberedId(1), NumberedId(1033), {1, 2, 3}, 0});
  ResourceTree named = one;
  named.resources[0].name.named = true;
  named.resources[0].name.name = u"NAME";
  const std::vector<uint8_t> good = LayOutResourceTree(one, kAddress), goodNamed = LayOutResourceTree(named, kAddress);
  // The layout of one numbered resource: root at 0, type directory at 24, language
  // directory at 48, the data entry at 72, the data at 88; with a name, the name at 88.
  struct Case {
    const char* what;
    std::vector<uint8_t> section;
    size_t at;  // where `value` is written (16-bit at a name's length, else 32-bit)
    uint32_t value;
    const char* reason;
  } cases[] = {
      {"cut inside the root", good, 10, 0, "a directory lies outside"},
      {"more entries than the root holds", good, 12, 0x00200000, "a directory's entries run past"},
      {"a subdirectory outside", good, 20, 0x80001000, "a directory lies outside"},
      {"data where a directory belongs", good, 20, 48, "data above the language level"},
      {"a directory at the language level", good, 68, 0x80000000, "a directory below the language level"},
      {"the root as its own language directory", good, 44, 0x80000000, "a directory below the language level"},
      {"a data entry outside", good, 68, 0x1000, "a data entry lies outside"},
      {"data before the section", good, 72, kAddress - 4, "data lies outside the section"},
      {"data past the section", good, 76, 0x1000, "data lies outside the section"},
      {"a number past 65535", good, 40, 0x10000, "larger than 65535"},
      {"a numbered entry counted as named", good, 36, 0x00000001, "out of order"},
      {"a name outside", goodNamed, 40, 0x80001000, "a name lies outside"},
      {"a name running past", goodNamed, 88, 0x7FFF, "a name runs past"},
  };
  // The first case is cut to 10 bytes, inside the 16-byte root header, and the loop writes nothing
  // into it because it is too short.
  cases[0].section.resize(cases[0].at);
  // A directory's named count sits at +12 and its numbered count at +14, with 8-byte entries after
  // the 16-byte header: 0x00200000 at 12 gives the root 32 numbered entries, and 1 at 36 counts
  // the type directory's numbered entry as named; an entry's second field with the top bit set
  // points at a subdirectory, so 0x80000000 at 44 or 68 points back at the root.
  for (Case& c : cases) {
    std::vector<uint8_t> section = c.section;
    // Only a section with room for a 32-bit write at `at` is edited, which skips only the cut
    // case.
    if (section.size() > c.at + 3) {
      // Offset 88 is the named layout's 16-bit name length: 0x7FFF characters run far past the
      // section's end.
      if (c.at == 88) Write16(&section[c.at], static_cast<uint16_t>(c.value));
      else Write32(&section[c.at], c.value);
    }
    ResourceTree tree;
    std::string error;
    EXPECT_FALSE(ReadResourceTree(section, kAddress, &tree, &error)) << c.what;
    // Each edit must fail with its own reason, not merely fail.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  ResourceTree tree;
  std::string error;
  // The same layout left unedited reads without error, so each refusal above comes from its edit.
  EXPECT_TRUE(ReadResourceTree(LayOutResourceTree(one, kAddress), kAddress, &tree, &error)) << error;
}
