// AES entries (0x9901) through the extraction core: archives that 7-Zip and bsdtar write
// decrypt to their sources; a wrong password, a changed byte and hostile framing each end
// the run with a clear message before the entry's file takes anything's place.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "builder/zip/aes_encrypt.h"
#include "builder/zip/folder_zip.h"
#include "builder/zip/zip_archive.h"
#include "extract/aes_stream.h"
#include "extract/archive_input.h"
#include "format/zip_format.h"
#include "platform/crypto.h"
#include "unit/extraction_fixture.h"
#include "unit/round_trip.h"
#include "unit/test_files.h"
#include "unit/tree_files.h"
#include "unit/zip_writer.h"

namespace {
// The box texts the runs are expected to end with. The hostile test matches them by prefix, and
// the last two name C:\OUT\old.txt, so they fit only entries named old.txt extracted to OUT.
const char kWrongPassword[] = "Incorrect password specified";
const char kInvalidHeader[] = "Invalid ZIP header.  Possible cause: file transfer error.";
const char kUnsupportedMethod[] = "Unsupported compression method";
const char kDamaged[] = "Zip file is damaged, truncated, or has been changed since it was created.";
const char kChanged[] = "File C:\\OUT\\old.txt was changed after it was encrypted: its authentication code does not match.";
const char kBadCrc[] = "ZIP damaged: file C:\\OUT\\old.txt: Bad CRC";

// A linear congruential generator whose 32-bit state wraps on overflow; each char is the state's
// top byte. The same seed always gives the same text, so every run of the tests sees the same
// data, which deflate barely shrinks.
std::string Noise(size_t n, uint32_t seed) {
  std::string text(n, 0);
  for (char& c : text) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
  return text;
}

// Each tool is bounded to 60 seconds and its output is dropped; the result is system's status,
// which is 0 only when the command succeeded.
int RunCommand(const std::string& command) { return system(("timeout 60 " + command + " >/dev/null 2>&1").c_str()); }

// When text is shorter than start, compare works on the shorter substring, gives nonzero, and so
// the result is false.
bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }
}  // namespace

TEST(AesInterop, ArchivesOfOtherToolsDecryptToTheirSources) {
  // The sources mix folders (trailing slash), an empty file, a compressible text and
  // incompressible noise.
  const Tree sources = {{"docs/", ""},
                        {"docs/notes.txt", std::string(40000, 'n') + "end"},
                        {"docs/deeper/", ""},
                        {"docs/deeper/noise.bin", Noise(150000, 7)},
                        {"small.txt", "hi\n"},
                        {"empty.txt", ""}};
  struct Case {
    const char* what;
    std::string command;  // makes $ZIP from the current folder
  } cases[] = {
      {"7-Zip, AES-256", "7z a -tzip -bd -mem=AES256 -psecret \"$ZIP\" ."},
      {"7-Zip, AES-128, stored", "7z a -tzip -bd -mx=0 -mem=AES128 -psecret \"$ZIP\" ."},
      {"bsdtar, AES-256 (AE-1 and AE-2)", "bsdtar --format zip --options zip:encryption=aes256 --passphrase secret -cf \"$ZIP\" ."},
      {"bsdtar, AES-128", "bsdtar --format zip --options zip:encryption=aes128 --passphrase secret -cf \"$ZIP\" ."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    MakeTree(dir.File("src"), sources);
    std::string zip = dir.File("in.zip");
    // The tool runs from inside src with ZIP set, so it archives "." and the entries have paths
    // relative to the tree.
    ASSERT_EQ(RunCommand("sh -c 'cd \"" + dir.File("src") + "\" && ZIP=\"" + zip + "\" && " + c.command + "'"), 0);

    RoundTrip right = BuildAndExtract(ReadBytes(zip), "secret");
    EXPECT_EQ(right.code, 0) << right.error;
    EXPECT_EQ(TreeDifference(right.tree, sources), "");

    // A password differing only in case must end the run with code 2 and the wrong-password box.
    RoundTrip wrong = BuildAndExtract(ReadBytes(zip), "Secret");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.error, kWrongPassword);
    // After a wrong password, only folder entries may be in the tree; any path without a trailing
    // slash means data was written.
    for (const auto& [path, content] : wrong.tree) EXPECT_EQ(path.back(), '/') << path << " was written";
  }
}

TEST_F(ExtractionTest, AesEntriesOfEveryStrengthAndVersionDecrypt) {
  std::string text = std::string(9000, 'a') + "tail";
  std::string noise = Noise(7000, 3);  // stored: several refills, the last one short
  // Each combination builds two AES entries: the text deflated (method 8) and the noise stored
  // (method 0). The unencrypted entry after them shows the run goes on past AES entries.
  for (uint8_t strength : {1, 2, 3}) {
    for (uint16_t version : {kAesVersionCrc, kAesVersionNoCrc}) {
      SCOPED_TRACE(std::to_string(strength) + "/" + std::to_string(version));
      // OUT is cleared between combinations so that a file left by an earlier one cannot satisfy
      // the reads.
      std::filesystem::remove_all(OnDriveC("OUT"));
      RunSetup setup;
      setup.password = "pw";
      RunResult run = Run(MakeZip({AesEncryptedEntry("a.txt", text, "pw", {strength, version, 8}),
                                   AesEncryptedEntry("n.bin", noise, "pw", {strength, version, 0}),
                                   MakeEntry("plain.txt", "plain")}),
                          setup);
      EXPECT_EQ(run.code, 0) << run.error;
      EXPECT_EQ(ReadOnC("OUT/a.txt"), text);
      EXPECT_EQ(ReadOnC("OUT/n.bin"), noise);
      EXPECT_EQ(ReadOnC("OUT/plain.txt"), "plain");
    }
  }
}

// Each fault ends the run with its message; the file the entry would replace stays.
TEST_F(ExtractionTest, HostileAesEntriesEndTheRunBeforeAnythingIsReplaced) {
  const std::string data = std::string(5000, 'd') + "end";
  const TestEntry good = AesEncryptedEntry("old.txt", data, "pw");
  // Copies the good entry and applies one change to it, so each case differs from a valid entry in
  // one way only.
  auto with = [&](const std::function<void(TestEntry*)>& change) {
    TestEntry entry = good;
    change(&entry);
    return entry;
  };
  // From the cases, the arguments are the AES version, the vendor, the strength and the real
  // method.
  auto block = AesExtraBlock;
  // Framing faults give the invalid-header box and real method 12 is unsupported. For strength 3,
  // the salt's 16 bytes, the check value's 2 and the code's 10 make 28, so 27 bytes or a 10-byte
  // salt is damaged. A cut, changed byte or changed code gives the authentication box, and a
  // flipped CRC gives bad CRC.
  struct Case {
    const char* what;
    TestEntry entry;
    std::string message;  // the start of the ending box's text
  } cases[] = {
      {"wrong password", AesEncryptedEntry("old.txt", data, "other"), kWrongPassword},
      {"strength 0", with([&](TestEntry* e) { e->extra = block(2, "AE", 0, 8); }), kInvalidHeader},
      {"strength 4", with([&](TestEntry* e) { e->extra = block(2, "AE", 4, 8); }), kInvalidHeader},
      {"version 3", with([&](TestEntry* e) { e->extra = block(3, "AE", 3, 8); }), kInvalidHeader},
      {"another vendor", with([&](TestEntry* e) { e->extra = block(2, "XY", 3, 8); }), kInvalidHeader},
      {"method 99 without the AES block", with([&](TestEntry* e) { e->extra.clear(); }), kInvalidHeader},
      {"AES block of the wrong size",
       with([&](TestEntry* e) { e->extra = {0x01, 0x99, 0x06, 0x00, 0x02, 0x00, 'A', 'E', 0x03, 0x08}; }),
       kInvalidHeader},
      {"real method 12", with([&](TestEntry* e) { e->extra = block(2, "AE", 3, 12); }), kUnsupportedMethod},
      {"data shorter than salt, check value and code", with([&](TestEntry* e) { e->rawData->resize(27); }),
       kDamaged},
      {"salt cut short", with([&](TestEntry* e) { e->rawData->resize(10); }), kDamaged},
      {"authentication code cut short", with([&](TestEntry* e) { e->rawData->resize(e->rawData->size() - 4); }),
       kChanged},
      {"a byte of the data changed", with([&](TestEntry* e) { (*e->rawData)[40] ^= 1; }), kChanged},
      {"a byte of the code changed", with([&](TestEntry* e) { e->rawData->back() ^= 0x80; }), kChanged},
      {"AE-1 with a wrong CRC", with([&](TestEntry* e) {
         *e = AesEncryptedEntry("old.txt", data, "pw", {3, kAesVersionCrc, 8});
         // Authentication still passes because only the recorded CRC changes, so this AE-1 entry
         // fails on its CRC check alone.
         e->crc = *e->crc ^ 1;
       }),
       kBadCrc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OnDriveC("OUT"));
    std::filesystem::create_directories(OnDriveC("OUT"));
    // The old file is written before each case and the overwrite question is answered Yes. If
    // old.txt still reads "old" afterwards, the run stopped before replacing it.
    WriteBytes(OnDriveC("OUT/old.txt"), {'o', 'l', 'd'});
    RunSetup setup;
    setup.password = "pw";
    setup.answers = {IDYES};
    RunResult run = Run(MakeZip({c.entry}), setup);
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(StartsWith(run.error, c.message)) << run.error;
    EXPECT_EQ(ReadOnC("OUT/old.txt"), "old");
    // The whole tree of drive C is compared, so no partly written or extra file may be left beside
    // old.txt.
    EXPECT_EQ(TreeOfC(), (std::vector<std::string>{"OUT/", "OUT/old.txt"}));
  }
}

// Where someone can be asked, a wrong password of either kind is asked for again.
TEST_F(ExtractionTest, AWrongPasswordIsAskedForAgainWhereSomeoneCanAnswer) {
  // Static, so that the captureless lambda can reach it; it is reset to 0 because its value
  // outlives each run of the test.
  static int asked;
  asked = 0;
  // The callback puts in the right password; one call for each archive makes the count of 2 below.
  AskPasswordAgain = [] {
    ++asked;
    Password = "pw";
  };
  std::string secret = std::string(3000, 's');
  RunSetup setup;
  setup.password = "wrong";
  RunResult aes = Run(MakeZip({AesEncryptedEntry("a.txt", secret, "pw")}), setup);
  RunResult traditional = Run(MakeZip({EncryptedEntry("t.txt", secret, "pw")}), setup);
  // Cleared so that later tests run with no one to ask.
  AskPasswordAgain = nullptr;
  EXPECT_EQ(aes.code, 0) << aes.error;
  EXPECT_EQ(traditional.code, 0) << traditional.error;
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(ReadOnC("OUT/a.txt"), secret);
  EXPECT_EQ(ReadOnC("OUT/t.txt"), secret);
}

// The builder's AES archives: 7-Zip and bsdtar decrypt them to the folder, byte for byte;
// every file has a salt of its own, new with every build.
TEST(AesBuilder, FolderArchivesDecryptWithOtherTools) {
  const Tree sources = {{"docs/", ""},
                        {"docs/notes.txt", std::string(30000, 'n') + "end"},
                        {"noise.bin", Noise(70000, 11)},
                        {"empty.txt", ""}};
  struct Case {
    const char* what;
    uint8_t encryption;
    std::string extract;  // unpacks $ZIP into the current folder
  } cases[] = {
      {"AES-256 by 7-Zip", kAes256, "7z x -bd -psecret \"$ZIP\""},
      {"AES-256 by bsdtar", kAes256, "bsdtar -xf \"$ZIP\" --passphrase secret"},
      {"AES-128 by 7-Zip", kAes128, "7z x -bd -psecret \"$ZIP\""},
      {"AES-192 by bsdtar", kAes192, "bsdtar -xf \"$ZIP\" --passphrase secret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    MakeTree(dir.File("src"), sources);
    FolderZipOptions options;
    options.password = "secret";
    options.encryption = c.encryption;
    std::vector<uint8_t> zip;
    std::string error;
    ASSERT_TRUE(ZipFolder(dir.File("src"), options, &zip, &error)) << error;
    WriteBytes(dir.File("out.zip"), zip);
    std::filesystem::create_directories(dir.File("theirs"));
    ASSERT_EQ(RunCommand("sh -c 'cd \"" + dir.File("theirs") + "\" && ZIP=\"" + dir.File("out.zip") + "\" && " +
                         c.extract + "'"),
              0);
    EXPECT_EQ(TreeDifference(ReadTree(dir.File("theirs")), sources), "");

    // Reading back the builder's own archive: every file entry must be AES and flagged encrypted,
    // while folder entries, ending in '/', are skipped.
    ZipArchive archive;
    ASSERT_TRUE(ReadZipArchive(zip, &archive, &error)) << error;
    for (const ZipEntry& entry : archive.entries) {
      if (entry.name.back() == '/') continue;
      EXPECT_EQ(entry.method, kMethodAes) << entry.name;
      EXPECT_EQ(entry.flags & kFlagEncrypted, kFlagEncrypted) << entry.name;
    }
  }
}

TEST(AesBuilder, SaltsAreNewWithEveryBuildAndZipCryptoIsKeptOnRequest) {
  TempDir dir;
  MakeTree(dir.File("src"), {{"a.txt", std::string(5000, 'a')}});
  FolderZipOptions options;
  options.password = "secret";
  std::vector<uint8_t> first, second, traditional;
  std::string error;
  ASSERT_TRUE(ZipFolder(dir.File("src"), options, &first, &error)) << error;
  ASSERT_TRUE(ZipFolder(dir.File("src"), options, &second, &error)) << error;
  options.encryption = kZipCrypto;
  ASSERT_TRUE(ZipFolder(dir.File("src"), options, &traditional, &error)) << error;
  ZipArchive a, b, t;
  ASSERT_TRUE(ReadZipArchive(first, &a, &error) && ReadZipArchive(second, &b, &error) &&
              ReadZipArchive(traditional, &t, &error));
  // The first 16 bytes of an entry's data, where its salt begins; two builds of the same folder
  // must differ there.
  auto salt = [](const std::vector<uint8_t>& zip, const ZipEntry& entry) {
    return std::vector<uint8_t>(zip.begin() + entry.dataOffset, zip.begin() + entry.dataOffset + 16);
  };
  EXPECT_NE(salt(first, a.entries[0]), salt(second, b.entries[0]));
  // The traditional encryption keeps the real method in the entry with only the encrypted flag
  // set.
  EXPECT_EQ(t.entries[0].method, kMethodDeflated);
  EXPECT_EQ(t.entries[0].flags & kFlagEncrypted, kFlagEncrypted);
  EXPECT_EQ(BuildAndExtract(traditional, "secret").code, 0);
  EXPECT_EQ(BuildAndExtract(first, "secret").code, 0);
}

// The password box takes 254 bytes in the texts' code page; a longer password is refused
// whichever kind of encryption would use it.
TEST(AesBuilder, APasswordLongerThanThePasswordBoxIsRefusedForBothKinds) {
  TempDir dir;
  MakeTree(dir.File("src"), {{"a.txt", "a"}});
  for (uint8_t encryption : {kZipCrypto, kAes256}) {
    FolderZipOptions options;
    options.encryption = encryption;
    std::vector<uint8_t> zip;
    std::string error;
    // Exactly 254 bytes is accepted and 255 refused, with an error naming the limit.
    options.password = std::string(254, 'p');
    EXPECT_TRUE(ZipFolder(dir.File("src"), options, &zip, &error)) << error;
    options.password = std::string(255, 'p');
    EXPECT_FALSE(ZipFolder(dir.File("src"), options, &zip, &error));
    EXPECT_NE(error.find("password box takes at most 254"), std::string::npos) << error;
  }
}

// Refills of a spanned set end anywhere: the keystream goes on where the last one ended.
TEST(AesStream, ChunksOfAnySizeGiveTheSameKeystream) {
  const uint8_t salt[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  const uint8_t password[] = {'p', 'w'};
  std::string data = Noise(10000, 5);
  uint8_t check[2];
  ASSERT_TRUE(LoadCrypto());
  // Restarting with the same password, strength and salt resets the keystream to its start, so
  // every chunked pass is compared with the single pass.
  ASSERT_TRUE(StartAesStream(password, 2, 3, salt, check));
  std::vector<uint8_t> whole(data.begin(), data.end());
  ApplyAesKeystream(whole.data(), static_cast<uint32_t>(whole.size()));
  // The keystream must actually change the data, or the comparisons below would pass trivially.
  EXPECT_NE(std::string(whole.begin(), whole.end()), data);
  // Sizes that are not multiples of 16 end a call partway through a cipher block, which the next
  // call must continue.
  for (uint32_t chunk : {1u, 15u, 17u, 2047u, 2048u, 3000u}) {
    SCOPED_TRACE(chunk);
    ASSERT_TRUE(StartAesStream(password, 2, 3, salt, check));
    std::vector<uint8_t> pieces(data.begin(), data.end());
    for (size_t at = 0; at < pieces.size(); at += chunk)
      ApplyAesKeystream(pieces.data() + at, static_cast<uint32_t>(std::min<size_t>(chunk, pieces.size() - at)));
    EXPECT_EQ(pieces, whole);
  }
}
