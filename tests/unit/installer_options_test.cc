// The installer's options of a build: the program must be a file of the archive and is
// stored as its entry's name; its arguments are stored as the names are encoded; the
// option strings carry both after the five older ones; the manifest asks for
// administrator rights without the stub changing size.
#include "builder/sfx/installer_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builder/cli/describe.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "image/sfx_header.h"
#include "unit/zip_writer.h"

namespace {
// Each entry gets a name and nothing else, which is all StoreRunCommand is given to match against
// here; "docs/" below ends in a slash and is refused as the program.
ZipArchive ArchiveOf(const std::vector<std::string>& names) {
  ZipArchive archive;
  for (const std::string& name : names) {
    ZipEntry entry;
    entry.name = name;
    archive.entries.push_back(entry);
  }
  return archive;
}

// Searches for the text's bytes anywhere in the buffer, without its terminating zero, so a match
// may sit inside a longer string; an empty text always matches.
bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}
}  // namespace

TEST(InstallerOptions, TheProgramMustBeAFileOfTheArchive) {
  const ZipArchive archive = ArchiveOf({"setup/Setup.exe", "docs/", "read me.txt", "caf\xC3\xA9.cmd"});
  struct Case {
    std::string program, arguments;
    int codePage;
    std::string stored, storedArguments, error;
  } cases[] = {
      {"setup/Setup.exe", "/q \"a b\"", kUtf8Names, "setup\\Setup.exe", "/q \"a b\"", ""},
      {"read me.txt", "", kUtf8Names, "read me.txt", "", ""},
      {"caf\xC3\xA9.cmd", "\xC3\xA9t\xC3\xA9", kUtf8Names, "caf\xC3\xA9.cmd", "\xC3\xA9t\xC3\xA9", ""},
      // Names are compared byte for byte: Windows would find this file, a ZIP reader not.
      {"setup/setup.exe", "", kUtf8Names, "", "", "--run: setup/setup.exe is not a file of the archive"},
      {"docs/", "", kUtf8Names, "", "", "--run: docs/ is not a file of the archive"},
      {"docs", "", kUtf8Names, "", "", "--run: docs is not a file of the archive"},
      {"setup.exe", "", kUtf8Names, "", "", "--run: setup.exe is not a file of the archive"},
      {"read me.txt", std::string(512, 'a'), kUtf8Names, "", "", "--run: the arguments are longer than 511 bytes"},
      {"read me.txt", "\xFF", kUtf8Names, "", "", "--run: the arguments are not UTF-8"},
  };
  // Each case starts from fresh options, so nothing stored by one case carries into the next; the
  // stored forms are checked only when the call reports success.
  for (const Case& c : cases) {
    SfxOptions options;
    options.codePage = c.codePage;
    options.runProgram = c.program;
    options.runArguments = c.arguments;
    std::string error;
    bool stored = StoreRunCommand(archive, &options, &error);
    EXPECT_EQ(error, c.error) << c.program;
    // Success must coincide exactly with an empty expected error, so a call that fails but leaves
    // the error empty is also caught.
    EXPECT_EQ(stored, c.error.empty()) << c.program;
    if (!stored) continue;
    // A stored program uses backslashes: "setup/Setup.exe" comes back as "setup\Setup.exe", while
    // the arguments keep their bytes under UTF-8 names.
    EXPECT_EQ(options.runProgram, c.stored);
    EXPECT_EQ(options.runArguments, c.storedArguments);
  }
}

// Under code page 1252 the UTF-8 name given on the command line only matches the archive's entry,
// written in the code page, once converted; both strings are then stored in that single-byte form.
TEST(InstallerOptions, InACodePageTheProgramAndArgumentsAreStoredInIt) {
  SfxOptions options;
  options.codePage = 1252;
  options.runProgram = "caf\xC3\xA9.exe";
  options.runArguments = "/name=\xC3\xA9";
  std::string error;
  ASSERT_TRUE(StoreRunCommand(ArchiveOf({"caf\xE9.exe"}), &options, &error)) << error;
  EXPECT_EQ(options.runProgram, "caf\xE9.exe");
  EXPECT_EQ(options.runArguments, "/name=\xE9");
  // With code-page texts the run-texts-UTF-8 flag must stay clear, or the stub would read the
  // stored bytes the wrong way.
  EXPECT_EQ(FlagsFor(options) & FlagRunTextsUtf8, 0u);
}

TEST(InstallerOptions, TheProgramsStringsFollowTheFiveOthersOnlyWhenThereIsAProgram) {
  SfxOptions options;
  options.infoText = "i";
  std::vector<uint8_t> block;
  std::string error;
  ASSERT_TRUE(MakeInfoBlock(options, &block, &error)) << error;
  // Five zero-terminated strings with only the info text set: four empty ones, then "i", six bytes
  // in all, and nothing follows for a program.
  EXPECT_EQ(block, std::vector<uint8_t>({0, 0, 0, 0, 'i', 0}));
  EXPECT_EQ(FlagsFor(options) & (FlagTempFolder | FlagRunTextsUtf8), 0u);

  options.runProgram = "a\\b.exe";
  options.runArguments = "-x";
  options.tempFolder = true;
  ASSERT_TRUE(MakeInfoBlock(options, &block, &error)) << error;
  // The length argument is needed because the literal holds zeros: 6 bytes as before, plus
  // "a\b.exe" and its zero (8), plus "-x" and its zero (3), makes 17.
  EXPECT_EQ(std::string(block.begin(), block.end()), std::string("\0\0\0\0i\0a\\b.exe\0-x\0", 17));
  EXPECT_EQ(FlagsFor(options) & (FlagTempFolder | FlagRunTextsUtf8), FlagTempFolder | FlagRunTextsUtf8);

  // The five older strings keep their own limit whatever the program's add.
  options.infoText = std::string(511, 'i');
  // At least one of the older strings is now past its limit, and the block must fail even though
  // the program's strings are short.
  options.question = std::string(513, 'q');
  options.defaultFolder = std::string(260, 'f');
  EXPECT_FALSE(MakeInfoBlock(options, &block, &error));
}

TEST(InstallerOptions, TheManifestAsksForAdministratorRightsInTheSameBytes) {
  // A copy, so the shared embedded image stays unchanged for other tests; the check below is the
  // precondition the rewrite needs.
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  ASSERT_TRUE(Holds(stub, "level=\"asInvoker\""));
  std::string error;
  ASSERT_TRUE(RequestAdministrator(&stub, &error)) << error;
  // "requireAdministrator" is 11 characters longer than "asInvoker", yet the size holds, so the
  // rewrite must fit inside the bytes the stub already has.
  EXPECT_EQ(stub.size(), StubImageSize);
  EXPECT_TRUE(Holds(stub, "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>"));
  EXPECT_FALSE(Holds(stub, "asInvoker"));
  // Raised once, the level cannot be found to be raised again.
  EXPECT_FALSE(RequestAdministrator(&stub, &error));
  EXPECT_EQ(error, "the embedded stub has no manifest whose level can be raised");
}

TEST(InstallerOptions, ABuildCarriesTheProgramInfoShowsItAndAMissingOneFailsTheBuild) {
  const std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  // A real archive, built in memory, so the whole path runs: build, header flags and strings, then
  // the description read back from the output.
  const std::vector<uint8_t> zip = MakeZip({MakeEntry("bin/setup.exe", "MZ"), MakeEntry("readme.txt", "Hi.\n")});
  SfxOptions options;
  options.runProgram = "bin/setup.exe";
  options.runArguments = "/quiet \"a b\"";
  options.tempFolder = true;
  options.requireAdministrator = true;
  std::vector<uint8_t> out;
  std::string error, text;
  ASSERT_TRUE(BuildSelfExtractor(stub, zip, options, &out, &error)) << error;
  ASSERT_TRUE(DescribeSelfExtractor(out, &text, &error)) << error;
  EXPECT_NE(text.find("(checksum-after-headers, temp-folder, run-texts-utf8, option-texts-utf8)\n"), std::string::npos) << text;
  // The describer escapes the stored backslash, so the text shows "bin\\setup.exe" for the stored
  // "bin\setup.exe".
  EXPECT_NE(text.find("program to run    \"bin\\\\setup.exe\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("its arguments     \"/quiet \\\"a b\\\"\"\n"), std::string::npos) << text;
  EXPECT_TRUE(Holds(out, "level=\"requireAdministrator\""));

  // The same check runs inside a full build, so a program missing from the archive stops it with
  // StoreRunCommand's message.
  options.runProgram = "setup.exe";
  EXPECT_FALSE(BuildSelfExtractor(stub, zip, options, &out, &error));
  EXPECT_EQ(error, "--run: setup.exe is not a file of the archive");
}
