// The builder's extraction session: a self-extractor extracted through the stub's own
// start-up preparation and walk, the test extraction of `verify` (every entry decoded
// and CRC-checked, nothing written, encrypted entries without a password passed over),
// and the process-wide state put back after a session.
#include "builder/sfx/host_extraction.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/pe/pe_checksum.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "builder/sfx/verify_image.h"
#include "control/startup_state.h"
#include "image/sfx_header.h"
#include "platform/win32.h"
#include "unit/extraction_fixture.h"
#include "unit/zip_writer.h"

namespace {
std::string Repeated(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Builds a self-extractor of the entries into folder/name and returns its path.
std::string BuildInto(const std::string& folder, const std::vector<TestEntry>& entries) {
  std::vector<uint8_t> out;
  std::string error;
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  EXPECT_TRUE(BuildSelfExtractor(stub, MakeZip(entries), SfxOptions(), &out, &error)) << error;
  std::string path = folder + "/setup.exe";
  WriteBytes(path, out);
  return path;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> created;
void NoteCreated(LPCSTR path) { created.push_back(path); }
}  // namespace

TEST(HostExtraction, ExtractsASelfExtractorThroughItsOwnStartUp) {
  TempDir dir;
  std::string text = Repeated("line of text\n", 400);
  std::string path = BuildInto(dir.path(), {MakeEntry("docs/", "", 0), MakeEntry("docs/readme.txt", text),
                                            MakeEntry("data.bin", std::string(5000, '\x07'), 0)});
  SfxHeaderRecord headerBefore = SfxHeader;
  LPSTR messageBufferBefore = MessageBuffer;

  std::string report;
  ASSERT_TRUE(OpenSelfExtractorSession(path, &report)) << report;
  HostExtractionOptions options;
  options.unzipFolder = dir.File("out");
  options.onCreate = NoteCreated;
  created.clear();
  HostExtractionResult run = RunSessionExtraction(options);
  CloseSession();

  EXPECT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(run.fileCount, 2);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(ReadBytes(dir.File("out/docs/readme.txt")), std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(ReadBytes(dir.File("out/data.bin")), std::vector<uint8_t>(5000, 7));
  ASSERT_EQ(created.size(), 2u);
  std::string expected = options.unzipFolder + "/docs/readme.txt";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(created[0], expected);
  // The session leaves the process-wide state as it found it.
  EXPECT_EQ(memcmp(&SfxHeader, &headerBefore, sizeof SfxHeader), 0);
  EXPECT_EQ(MessageBuffer, messageBufferBefore);
}

TEST(HostExtraction, FailedStartUpChecksAreReportedWithTheStubsMessage) {
  TempDir dir;
  std::string path = BuildInto(dir.path(), {MakeEntry("a.txt", "alpha")});
  std::vector<uint8_t> file = ReadBytes(path);
  file[StubImageSize / 2] ^= 0x01;  // inside the checksummed stub
  WriteBytes(path, file);
  std::string report;
  EXPECT_FALSE(OpenSelfExtractorSession(path, &report));
  EXPECT_EQ(report, "Tarvex Self-Extractor header corrupt.  Possible cause:  bad disk or file transfer error");
}

TEST(HostExtraction, TestExtractionChecksEveryEntryAndWritesNothing) {
  TempDir dir;
  std::string data(70000, '\x05');
  std::string path = BuildInto(dir.path(), {MakeEntry("docs/", "", 0), MakeEntry("docs/readme.txt", "read me"),
                                            MakeEntry("data.bin", data, 0)});
  std::filesystem::create_directory(dir.File("here"));
  ScopedCurrentDirectory here(dir.File("here"));
  TestExtractionSummary test = TestExtractSelfExtractor(path, "");
  EXPECT_TRUE(test.passed) << test.problem;
  EXPECT_EQ(test.tested, 2);
  EXPECT_EQ(test.encryptedUnchecked, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("here")));
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"here", "setup.exe"}));

  // Damage in the archive passes the start-up checks (they cover the stub) and is found
  // by decoding: a byte of data.bin's stored data, with the PE checksum summed again
  // (verify would name the damage by it).
  std::vector<uint8_t> file = ReadBytes(path);
  file[file.size() - 30000] ^= 0x40;
  std::string report;
  ASSERT_TRUE(SealPeChecksum(&file, &report)) << report;
  WriteBytes(path, file);
  EXPECT_TRUE(VerifySelfExtractor(path, &report)) << report;
  test = TestExtractSelfExtractor(path, "");
  EXPECT_FALSE(test.passed);
  EXPECT_EQ(test.problem.compare(0, 32, "ZIP damaged: file data.bin: Bad "), 0) << test.problem;
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("here")));
}

TEST(HostExtraction, WithoutAPasswordEncryptedEntriesAreCheckedUpToTheirEncryption) {
  TempDir dir;
  std::string path = BuildInto(dir.path(), {EncryptedEntry("one.txt", Repeated("one ", 900), "pw"),
                                            MakeEntry("plain.txt", "plain"),
                                            EncryptedEntry("two.txt", Repeated("two ", 900), "pw")});
  std::filesystem::create_directory(dir.File("here"));
  ScopedCurrentDirectory here(dir.File("here"));
  struct Case {
    const char* password;
    bool passed;
    int tested;
    int unchecked;
    const char* problem;
  } cases[] = {
      {"", true, 1, 2, ""},
      {"pw", true, 3, 0, ""},
      {"wrong", false, 0, 0, "Incorrect password specified"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    TestExtractionSummary test = TestExtractSelfExtractor(path, c.password);
    EXPECT_EQ(test.passed, c.passed);
    EXPECT_EQ(test.tested, c.tested);
    EXPECT_EQ(test.encryptedUnchecked, c.unchecked);
    EXPECT_EQ(test.problem, c.problem);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("here")));
}

// With links refused (as `extract` runs), a symbolic link below the unzip folder is never
// written through, whichever component of the output path it is and wherever it points:
// the file or folder fails to be created, with the stub's message naming it, and nothing
// appears at the link's target. Links above the unzip folder are the user's own.
TEST(HostExtraction, NothingIsWrittenThroughALinkBelowTheUnzipFolder) {
  const struct {
    const char* what;
    const char* link;    // below the temporary folder
    const char* target;  // what it names; "elsewhere" holds "victim.txt", "out/real" is empty
    const char* entry;
    const char* unzipTo;  // the unzip folder, below the temporary folder
    const char* refusal;  // the stub's message up to the path, or "" when the run succeeds
    const char* failing;  // the path the message names, below the unzip folder
  } cases[] = {
      {"the file itself", "out/victim.txt", "elsewhere/victim.txt", "victim.txt", "out",
       "Can't create output file: ", "victim.txt"},
      {"the file itself, pointing at nothing", "out/new.txt", "elsewhere/new.txt", "new.txt", "out",
       "Can't create output file: ", "new.txt"},
      {"the parent folder", "out/a", "elsewhere", "a/new.txt", "out", "Can't create output file: ", "a/new.txt"},
      {"a deeper folder", "out/a/b", "elsewhere", "a/b/c/new.txt", "out", "Could not create \"", "a/b/c"},
      {"a folder entry's parent", "out/a", "elsewhere", "a/sub/", "out", "Could not create \"", "a/sub"},
      {"a link into the unzip folder", "out/alias", "out/real", "alias/new.txt", "out",
       "Can't create output file: ", "alias/new.txt"},
      {"a link above the unzip folder", "linked", "elsewhere", "new.txt", "linked/out", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir.File("out/real"));
    std::filesystem::create_directories(dir.File("out/a"));
    std::filesystem::create_directories(dir.File("elsewhere"));
    WriteBytes(dir.File("elsewhere/victim.txt"), {'v'});
    std::filesystem::remove(dir.File(c.link));
    ASSERT_EQ(symlink(dir.File(c.target).c_str(), dir.File(c.link).c_str()), 0);
    std::string path = BuildInto(dir.path(), {MakeEntry("a/", "", 0), MakeEntry(c.entry, "new data")});

    std::string report;
    ASSERT_TRUE(OpenSelfExtractorSession(path, &report)) << report;
    HostExtractionOptions options;
    options.unzipFolder = dir.File(c.unzipTo);
    options.overwriteAll = true;
    options.refuseLinks = true;
    HostExtractionResult run = RunSessionExtraction(options);
    CloseSession();

    if (!c.refusal[0]) {
      EXPECT_EQ(run.code, 0) << run.error;
      EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("elsewhere/out/new.txt")));
      continue;
    }
    // A folder entry's path keeps the unzip folder as given; only the separators differ.
    std::string expected = c.refusal + options.unzipFolder + "/" + c.failing, error = run.error;
    std::replace(expected.begin(), expected.end(), '/', '\\');
    std::replace(error.begin(), error.end(), '/', '\\');
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(error.compare(0, expected.size(), expected), 0) << run.error;
    EXPECT_EQ(NamesIn(dir.File("elsewhere")), std::vector<std::string>{"victim.txt"});
    EXPECT_EQ(ReadBytes(dir.File("elsewhere/victim.txt")), std::vector<uint8_t>{'v'});
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("out/real")));
  }
}

namespace {
// The folder a run swaps for a link to `swapTarget`, once, at the moment a case chooses.
std::string swapFolder, swapTarget;
bool swapped;

void SwapFolderForLink() {
  if (swapped || !std::filesystem::exists(swapFolder + "/1.txt")) return;
  swapped = true;
  std::filesystem::rename(swapFolder, swapFolder + ".moved");
  std::filesystem::create_directory_symlink(swapTarget, swapFolder);
}
void SwapOnCreate(LPCSTR) { SwapFolderForLink(); }
void SwapOnWayOpened(const std::string&) { SwapFolderForLink(); }
}  // namespace

// A folder swapped for a link while the run goes on, after its first file is in place,
// is never written through: neither when the swap comes after a file was finished there,
// nor when it comes between the walk to the folder and the creation in it.
TEST(HostExtraction, AFolderSwappedForALinkDuringTheRunIsNotWrittenThrough) {
  const struct {
    const char* what;
    CreateObserver onCreate;
    WayOpenedHook wayOpened;
  } cases[] = {
      {"after a file in it was made", SwapOnCreate, nullptr},
      {"between the walk and the use", nullptr, SwapOnWayOpened},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir.File("elsewhere"));
    std::string path = BuildInto(dir.path(), {MakeEntry("a/1.txt", "one"), MakeEntry("a/2.txt", "two"),
                                              MakeEntry("a/b/3.txt", "three")});
    swapFolder = dir.File("out/a");
    swapTarget = dir.File("elsewhere");
    swapped = false;
    std::string report;
    ASSERT_TRUE(OpenSelfExtractorSession(path, &report)) << report;
    HostExtractionOptions options;
    options.unzipFolder = dir.File("out");
    options.refuseLinks = true;
    options.onCreate = c.onCreate;
    SetHostWayOpenedHook(c.wayOpened);
    HostExtractionResult run = RunSessionExtraction(options);
    SetHostWayOpenedHook(nullptr);
    CloseSession();
    EXPECT_TRUE(swapped);
    EXPECT_EQ(run.code, 2) << run.error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("elsewhere")));
  }
}
