// Zipping a folder: the order, folder entries, stored and deflated entries, names in the
// code page, the times (from the files or SOURCE_DATE_EPOCH) and reproducible bytes,
// encryption, and the paths refused with what is wrong with them.
#include "builder/zip/folder_zip.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "builder/zip/archive_checks.h"
#include "builder/zip/zip_archive.h"
#include "unit/round_trip.h"
#include "unit/test_files.h"

namespace {
// Seeding with a fixed 7 makes every call return the same bytes, so zips built from kSample can be
// compared byte for byte across runs, threads and levels. These bytes barely compress, which is
// why noise.bin is expected stored (method 0) and not deflated.
std::string Noise(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, 0);
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// "a/b/" is an empty folder that must survive as an entry. "a/" and "docs/" are only implied by
// the files under them. "a-b.txt" tests the sort, and empty.txt tests the zero-length case.
const Tree kSample = {
    {"b.txt", std::string(2000, 'b')},
    {"a/z.txt", "zzz zzz zzz zzz zzz zzz\n"},
    {"a/b/", ""},
    {"a-b.txt", "dash dash dash dash dash\n"},
    {"empty.txt", ""},
    {"noise.bin", Noise(4096)},
    {"docs/caf\xC3\xA9.txt", "Caf\xC3\xA9 au lait, caf\xC3\xA9 au lait, caf\xC3\xA9 au lait.\n"},
};

bool Zip(const std::string& folder, const FolderZipOptions& options, std::vector<uint8_t>* zip, std::string* error) {
  return ZipFolder(folder, options, zip, error);
}

// A failed zip is only an EXPECT failure, so the test goes on with whatever bytes `zip` holds,
// possibly none.
std::vector<uint8_t> ZipOf(const std::string& folder, const FolderZipOptions& options = FolderZipOptions()) {
  std::vector<uint8_t> zip;
  std::string error;
  EXPECT_TRUE(Zip(folder, options, &zip, &error)) << error;
  return zip;
}

ZipArchive Directory(const std::vector<uint8_t>& zip) {
  ZipArchive archive;
  std::string error;
  EXPECT_TRUE(ReadZipArchive(zip, &archive, &error)) << error;
  return archive;
}

// Sets both access and modification times of each path ReadTree lists to `time`; the result of
// utimensat is not checked.
void SetModified(const std::string& root, int64_t time) {
  for (const auto& [path, content] : ReadTree(root)) {
    struct timespec times[2] = {{static_cast<time_t>(time), 0}, {static_cast<time_t>(time), 0}};
    utimensat(AT_FDCWD, (root + "/" + path).c_str(), times, 0);
  }
}
}  // namespace

TEST(FolderZip, EntriesInPathOrderWithFoldersAndTheSmallerOfStoredAndDeflated) {
  TempDir dir;
  MakeTree(dir.File("in"), kSample);
  // Names are UTF-8 and flagged so, or in the code page chosen for Windows 9x.
  const struct {
    int codePage;
    const char* cafe;
    uint16_t flags;
  } forms[] = {{kUtf8Names, "docs/caf\xC3\xA9.txt", 0x800}, {1252, "docs/caf\xE9.txt", 0}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.codePage);
    FolderZipOptions options;
    options.codePage = form.codePage;
    std::vector<uint8_t> zip = ZipOf(dir.File("in"), options);
    ZipArchive archive = Directory(zip);
    // The order is by path component: '-' sorts before '/' bytewise, yet "a/", "a/b/" and
    // "a/z.txt" come before "a-b.txt". Folder entries "a/" and "docs/" are added though kSample
    // never names them.
    struct Expected {
      const char* name;
      uint16_t method;
    } expected[] = {
        {"a/", 0}, {"a/b/", 0}, {"a/z.txt", 8}, {"a-b.txt", 8}, {"b.txt", 8},
        {"docs/", 0}, {form.cafe, 8}, {"empty.txt", 0}, {"noise.bin", 0},
    };
    ASSERT_EQ(archive.entries.size(), std::size(expected));
    for (size_t i = 0; i < archive.entries.size(); ++i) {
      EXPECT_EQ(archive.entries[i].name, expected[i].name);
      EXPECT_EQ(archive.entries[i].method, expected[i].method) << expected[i].name;
      EXPECT_EQ(archive.entries[i].flags, form.flags) << expected[i].name;
    }
    std::string error;
    // Besides reading back, the archive must pass CheckArchiveForStub.
    EXPECT_TRUE(CheckArchiveForStub(zip, archive, &error)) << error;

    Tree extracted = kSample;
    // Extraction yields the implied folders too, so they are added to the expected tree; the stub
    // gets the same code page so names decode as written.
    extracted["a/"] = extracted["docs/"] = "";
    SfxOptions sfx;
    sfx.codePage = form.codePage;
    RoundTrip trip = BuildAndExtract(zip, "", sfx);
    EXPECT_EQ(trip.code, 0) << trip.error;
    EXPECT_EQ(trip.tree, extracted);
  }
}

// Files packed on several threads are written in the sorted order with the same bytes
// as on one; a lower level is faster and may be larger, never different in content.
TEST(FolderZip, ThreadsDoNotChangeTheBytesAndTheLevelIsTheOneAsked) {
  TempDir dir;
  Tree tree = kSample;
  // Forty files of growing size, each a run, some noise and a tail, give the threads enough
  // separate work that any reordering or shared state would show in the bytes.
  for (int i = 0; i < 40; ++i)
    tree["many/f" + std::to_string(i) + ".txt"] = std::string(1000 + 300 * i, static_cast<char>('a' + i % 26)) +
                                                  Noise(static_cast<size_t>(i * 50)) + "tail text tail text";
  MakeTree(dir.File("in"), tree);
  FolderZipOptions options;
  // A fixed time keeps file modification times out of the bytes, so the one-thread and four-thread
  // zips are comparable.
  options.fixedTimeSet = true;
  options.fixedTime = 1700000000;
  for (int level : {1, 6, 12}) {
    SCOPED_TRACE(level);
    options.level = level;
    options.threads = 1;
    std::vector<uint8_t> one = ZipOf(dir.File("in"), options);
    options.threads = 4;
    // Byte equality with four threads shows the parallel path writes entries in the same sorted
    // order with the same compressed data.
    EXPECT_EQ(ZipOf(dir.File("in"), options), one);
    ZipArchive archive = Directory(one);
    std::string error;
    EXPECT_TRUE(CheckArchiveForStub(one, archive, &error)) << error;
    Tree extracted = tree;
    extracted["a/"] = extracted["docs/"] = extracted["many/"] = "";
    RoundTrip trip = BuildAndExtract(one, "", SfxOptions());
    EXPECT_EQ(trip.code, 0) << trip.error;
    EXPECT_EQ(trip.tree, extracted);
  }
  options.threads = 4;
  options.level = 1;
  std::vector<uint8_t> fastest = ZipOf(dir.File("in"), options);
  options.level = 12;
  // For this tree level 12 must come out strictly smaller than level 1, proving the level asked is
  // the one used.
  EXPECT_LT(ZipOf(dir.File("in"), options).size(), fastest.size());
}

TEST(FolderZip, TimesComeFromTheFilesOrSourceDateEpoch) {
  TempDir dir;
  MakeTree(dir.File("one"), kSample);
  MakeTree(dir.File("two"), kSample);
  SetModified(dir.File("one"), 1600000000);
  SetModified(dir.File("two"), 1700000000);
  // Only the modification times differ between the two trees, so differing bytes show the times
  // come from the files.
  EXPECT_NE(ZipOf(dir.File("one")), ZipOf(dir.File("two")));
  ZipArchive fromFiles = Directory(ZipOf(dir.File("two")));
  // The stamp is date in the high 16 bits, time in the low ones; entries[0] is the folder "a/", so
  // folders carry file times too.
  EXPECT_EQ(uint32_t{fromFiles.entries[0].date} << 16 | fromFiles.entries[0].time, DosDateTime(1700000000, false));

  FolderZipOptions epoch;
  epoch.fixedTimeSet = true;
  epoch.fixedTime = 1234567890;  // 2009-02-13 23:31:30 UTC
  std::vector<uint8_t> zip = ZipOf(dir.File("one"), epoch);
  // With a fixed time the trees' differing modification times no longer matter: both zips are
  // identical.
  EXPECT_EQ(zip, ZipOf(dir.File("two"), epoch));
  for (const ZipEntry& entry : Directory(zip).entries) {
    // Worked example: year 2009 − 1980 = 29, month 2, day 13; time 23:31 with seconds 30 / 2 = 15.
    EXPECT_EQ(entry.date, (29 << 9) | (2 << 5) | 13) << entry.name;
    EXPECT_EQ(entry.time, (23 << 11) | (31 << 5) | 15) << entry.name;
  }
}

TEST(FolderZip, DosTimesAreHeldToTheirRange) {
  struct Case {
    int64_t time;
    uint32_t stamp;
  } cases[] = {
      {0, 1u << 21 | 1u << 16},                         // 1970: the first DOS day
      {315532800, 1u << 21 | 1u << 16},                 // 1980-01-01 00:00:00
      {1700000001, 43u << 25 | 11u << 21 | 14u << 16 | 22u << 11 | 13u << 5 | 10},  // odd seconds go down
      {4354819200, 127u << 25 | 12u << 21 | 31u << 16 | 23u << 11 | 59u << 5 | 29},  // 2108: the last DOS day
  };
  // Odd seconds round down: 21 s becomes 10 two-second units. Past the range the stamp holds at
  // year 127, 12-31 23:59:58.
  for (const Case& c : cases) EXPECT_EQ(DosDateTime(c.time, true), c.stamp) << c.time;
  int64_t time;
  std::string error;
  EXPECT_TRUE(ParseSourceDateEpoch("1700000000", &time, &error));
  EXPECT_EQ(time, 1700000000);
  // Only plain decimal digits pass: empty, a sign, a suffix, an exponent and leading space are
  // each refused.
  for (const char* bad : {"", "-5", "12s", "1e9", " 1"}) EXPECT_FALSE(ParseSourceDateEpoch(bad, &time, &error)) << bad;
}

TEST(FolderZip, APasswordEncryptsEveryFile) {
  TempDir dir;
  MakeTree(dir.File("in"), kSample);
  FolderZipOptions options;
  options.password = "s\xC3\xA9same";
  options.encryption = kZipCrypto;
  std::vector<uint8_t> zip = ZipOf(dir.File("in"), options);
  for (const ZipEntry& entry : Directory(zip).entries) {
    bool folder = entry.name.back() == '/';
    // Files get bit 0 (encrypted) on top of the UTF-8 flag; folders have no data and stay at
    // 0x800.
    EXPECT_EQ(entry.flags, folder ? 0x800 : 0x801) << entry.name;
    if (entry.method == 0 && !folder) {
      // A stored entry encrypted with ZipCrypto grows by exactly its 12-byte encryption header.
      EXPECT_EQ(entry.compressedSize, entry.uncompressedSize + 12) << entry.name;
    }
  }
  // With no SfxOptions given, the user types the password as single code-page bytes, and that form
  // is what decrypts.
  RoundTrip right = BuildAndExtract(zip, "s\xE9same");  // what the user types on Windows
  EXPECT_EQ(right.code, 0) << right.error;
  // Two more than kSample: the implied folders "a/" and "docs/".
  EXPECT_EQ(right.tree.size(), kSample.size() + 2);
  EXPECT_EQ(right.tree.at("noise.bin"), kSample.at("noise.bin"));
  // Typing the UTF-8 bytes as given fails, so the ZipCrypto key is built from the code-page form
  // of the password.
  RoundTrip wrong = BuildAndExtract(zip, "s\xC3\xA9same");
  EXPECT_EQ(wrong.error, "Incorrect password specified");

  // AES takes the password in UTF-8: the user types it in the code page, the stub
  // converts it.
  options.encryption = kAes256;
  zip = ZipOf(dir.File("in"), options);
  RoundTrip aes = BuildAndExtract(zip, "s\xE9same");
  EXPECT_EQ(aes.code, 0) << aes.error;
  EXPECT_EQ(aes.tree.at("noise.bin"), kSample.at("noise.bin"));
  // A password differing in the one accented byte must be rejected.
  RoundTrip aesWrong = BuildAndExtract(zip, "s\xE8same");
  EXPECT_EQ(aesWrong.error, "Incorrect password specified");

  options.password = "\xE2\x98\x83";  // a snowman has no place in code page 1252
  std::string error;
  // The zip is refused when the password cannot be turned into code page 1252, and the message
  // names the password.
  EXPECT_FALSE(Zip(dir.File("in"), options, &zip, &error));
  EXPECT_NE(error.find("the password: "), std::string::npos) << error;
}

TEST(FolderZip, LinksAreZippedAsWhatTheyPointTo) {
  TempDir dir;
  MakeTree(dir.File("in"), {{"real/data.txt", "the data\n"}});
  ASSERT_EQ(symlink("real/data.txt", dir.File("in/link.txt").c_str()), 0);
  ASSERT_EQ(symlink("real", dir.File("in/alias").c_str()), 0);
  // A file link becomes a copy of its target; a folder link becomes a folder holding copies of
  // what it leads to.
  RoundTrip trip = BuildAndExtract(ZipOf(dir.File("in")));
  EXPECT_EQ(trip.tree, (Tree{{"alias/", ""}, {"alias/data.txt", "the data\n"}, {"link.txt", "the data\n"},
                             {"real/", ""}, {"real/data.txt", "the data\n"}}));
}

// A link that leads outside the folder (a secret's file, /proc/self/environ) is refused,
// every such link named, unless following them is asked for; links inside the folder are
// taken whether the folder itself is given through a link or not.
TEST(FolderZip, LinksLeadingOutsideTheFolderAreRefusedUnlessAskedFor) {
  TempDir dir;
  MakeTree(dir.File("outside"), {{"secret.txt", "secret\n"}});
  MakeTree(dir.File("in"), {{"real/data.txt", "the data\n"}, {"sub/", ""}});
  // Resolved from in/sub, this target stays inside "in"; the next two links lead to "outside" by
  // an absolute and a relative path.
  ASSERT_EQ(symlink("../real/data.txt", dir.File("in/sub/inside.txt").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("outside/secret.txt").c_str(), dir.File("in/secret.txt").c_str()), 0);
  ASSERT_EQ(symlink("../../outside", dir.File("in/sub/etc").c_str()), 0);
  ASSERT_EQ(symlink("in", dir.File("alias").c_str()), 0);
  for (const char* folder : {"in", "alias"}) {
    SCOPED_TRACE(folder);
    const std::string root = dir.File(folder);
    std::vector<uint8_t> zip;
    std::string error;
    EXPECT_FALSE(Zip(root, FolderZipOptions(), &zip, &error));
    // Every outside link is listed in path order, each under the root as given (the alias path
    // kept) with its target resolved.
    EXPECT_EQ(error, root + ": symbolic links lead outside the folder (--follow-outside-links takes them):\n  " +
                         root + "/secret.txt -> " + dir.File("outside/secret.txt") + "\n  " + root + "/sub/etc -> " +
                         dir.File("outside"));
  }
  FolderZipOptions follow;
  follow.followOutsideLinks = true;
  // With following asked for, sub/etc is zipped as a real folder holding the secret's copy.
  RoundTrip trip = BuildAndExtract(ZipOf(dir.File("in"), follow));
  EXPECT_EQ(trip.tree, (Tree{{"real/", ""}, {"real/data.txt", "the data\n"}, {"secret.txt", "secret\n"},
                             {"sub/", ""}, {"sub/etc/", ""}, {"sub/etc/secret.txt", "secret\n"},
                             {"sub/inside.txt", "the data\n"}}));

  std::filesystem::remove(dir.File("in/secret.txt"));
  std::filesystem::remove(dir.File("in/sub/etc"));
  // Once the outside links are gone, zipping through "alias" succeeds: sub/inside.txt resolves to
  // a target inside, though the root is a link.
  EXPECT_EQ(BuildAndExtract(ZipOf(dir.File("alias"))).tree,
            (Tree{{"real/", ""}, {"real/data.txt", "the data\n"}, {"sub/", ""}, {"sub/inside.txt", "the data\n"}}));
}

TEST(FolderZip, RefusesWhatWindowsCannotHoldNamingThePath) {
  struct Case {
    const char* what;
    std::function<void(const std::string& in)> make;
    std::string path;
    std::string reason;
    // Cases that give no code page zip with UTF-8 names.
    int codePage = kUtf8Names;
  } cases[] = {
      {"a name outside the code page", [](auto& in) { MakeTree(in, {{"\xE6\x97\xA5.txt", "x"}}); },
       "\xE6\x97\xA5.txt", "\"\xE6\x97\xA5\" has no character in code page 1252", 1252},
      {"a name that is not UTF-8", [](auto& in) { MakeTree(in, {{"caf\xE9.txt", "x"}}); }, "caf\xE9.txt",
       "not UTF-8"},
      {"a backslash", [](auto& in) { MakeTree(in, {{"a\\b.txt", "x"}}); }, "a\\b.txt", "backslash"},
      {"a question mark", [](auto& in) { MakeTree(in, {{"sub/what?.txt", "x"}}); }, "sub/what?.txt", "\"?\""},
      {"a name of 201 bytes", [](auto& in) { MakeTree(in, {{std::string(100, 'd') + "/" + std::string(100, 'f'), ""}}); },
       std::string(100, 'd') + "/" + std::string(100, 'f'), "longer than 200 bytes"},
      {"a pipe", [](auto& in) { MakeTree(in, {{"sub/", ""}}), mkfifo((in + "/sub/pipe").c_str(), 0600); },
       "sub/pipe", "neither a file nor a folder"},
      {"a link loop", [](auto& in) { MakeTree(in, {{"sub/", ""}}), symlink("..", (in + "/sub/up").c_str()); },
       "sub/up", "leads back to a folder above it"},
      {"a dangling link", [](auto& in) { MakeTree(in, {{"sub/", ""}}), symlink("gone", (in + "/sub/x").c_str()); },
       "sub/x", "No such file or directory"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.make(dir.File("in"));
    std::vector<uint8_t> zip;
    std::string error;
    FolderZipOptions options;
    options.codePage = c.codePage;
    EXPECT_FALSE(Zip(dir.File("in"), options, &zip, &error)) << c.what;
    // rfind from position 0 is a prefix test: the message must begin with the full offending path
    // and ": ".
    EXPECT_EQ(error.rfind(dir.File("in") + "/" + c.path + ": ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// What an exclusion matches, by its path inside the folder or by its name, is left out
// with everything in it, and nothing of it is looked at.
TEST(FolderZip, ExclusionsLeaveOutWhatTheyMatch) {
  TempDir dir;
  MakeTree(dir.File("in"), {{".git/config", "c"}, {"src/main.c", "m"}, {"src/main.c~", "b"}, {"src/old.bak", "o"},
                            {"notes.bak/n.txt", "n"}, {"docs/drafts/x.txt", "x"}, {"docs/readme.txt", "r"},
                            {"sub/.git/HEAD", "h"}});
  // A pipe and a dangling link each make zipping fail, so a case that lets either through fails in
  // ZipOf; excluding them shows excluded items are never looked at.
  ASSERT_EQ(mkfifo(dir.File("in/src/pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("gone", dir.File("in/docs/dangling").c_str()), 0);
  const struct {
    std::vector<std::string> patterns;
    std::string names;  // the entries, in the zip's order
  } cases[] = {
      {{".git", "*~", "*.bak", "pipe", "dangling"},
       "docs/ docs/drafts/ docs/drafts/x.txt docs/readme.txt src/ src/main.c sub/"},
      {{"*.bak/", "src/pipe", "docs/dangling"},
       ".git/ .git/config docs/ docs/drafts/ docs/drafts/x.txt docs/readme.txt src/ src/main.c src/main.c~ "
       "src/old.bak sub/ sub/.git/ sub/.git/HEAD"},
      {{"docs/drafts", "src/*", "docs/dangling", ".*"}, "docs/ docs/readme.txt notes.bak/ notes.bak/n.txt src/ sub/"},
  };
  for (const auto& c : cases) {
    FolderZipOptions options;
    options.exclude = c.patterns;
    std::string names;
    for (const ZipEntry& entry : Directory(ZipOf(dir.File("in"), options)).entries)
      names += (names.empty() ? "" : " ") + entry.name;
    EXPECT_EQ(names, c.names) << c.patterns[0];
  }
  EXPECT_TRUE(IsExcluded("a/b/c.o", false, {"*.o"}));
  EXPECT_FALSE(IsExcluded("a/b.o", false, {"*.o/"})) << "a pattern ending in / matches folders only";
  EXPECT_TRUE(IsExcluded("a/b.o", true, {"*.o/"}));
}

TEST(FolderZip, WhatIsLeftOutByIdentityIsNotZipped) {
  TempDir dir;
  MakeTree(dir.File("in"), {{"a.txt", "a"}, {"out.exe", "an earlier build"}, {"set/disk1/SETUP.EXE", "s"}});
  FolderZipOptions options;
  struct stat info;
  for (const char* own : {"in/out.exe", "in/set/disk1"}) {
    ASSERT_EQ(stat(dir.File(own).c_str(), &info), 0);
    // Items are left out by device and inode, not by name: out.exe goes, and so does set/disk1
    // with everything in it.
    options.leaveOut.insert({info.st_dev, info.st_ino});
  }
  std::string names;
  for (const ZipEntry& entry : Directory(ZipOf(dir.File("in"), options)).entries) names += entry.name + " ";
  // "set/" stays as an entry though its only content is left out; every name is followed by a
  // space, hence the trailing one.
  EXPECT_EQ(names, "a.txt set/ ");
}
