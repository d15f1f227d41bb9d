// A user's whole path with the real tarvex-sfx program: archives of the common ZIP
// writers and a folder become self-extractors that verify and extract into the tree that
// went in (`extract`, and the stub under Wine), also once signed with osslsigncode; a
// folder gives the same bytes again; a branded one runs; every command has its help.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "bounded_process.h"
#include "builder/sfx/disk_set.h"
#include "builder/sfx/span_writer.h"
#include "dialog_runs.h"
#include "stub_runs.h"
#include "time_scale.h"
#include "unit/test_files.h"
#include "unit/tree_files.h"
#include "wine_bed.h"

namespace {
const int kToolTimeoutMs = 60000;

std::string Noise(size_t size) {
  std::mt19937 random(11);
  std::string bytes(size, 0);
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string Lines(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += "line " + std::to_string(i * 7919 % 10007) + " of the release notes\n";
  return text;
}

// Nested, empty and non-ASCII names (UTF-8, as on Linux), small and larger files.
const Tree kRelease = {
    {"readme.txt", "Read me first.\n"},
    {"empty/", ""},
    {"nested/deeper/deepest/leaf.txt", "leaf\n"},
    {"nested/empty inside/", ""},
    {"nested/notes.txt", Lines(20000)},
    {"d\xC3\xA9j\xC3\xA0 vu/caf\xC3\xA9.txt", "caf\xC3\xA9\n"},
    {"na\xC3\xAFve r\xC3\xA9sum\xC3\xA9.txt", "r\xC3\xA9sum\xC3\xA9\n"},
    {"data/noise.bin", Noise(70000)},
    {"data/zero.bin", ""},
};

// The tree as written by a run: every folder listed, names in UTF-8 (how `extract` names
// files, and how Wine names them for Windows programs).
Tree Expected() {
  Tree tree;
  for (const auto& [path, content] : kRelease) {
    tree[path] = content;
    for (size_t slash = path.find('/'); slash != std::string::npos && slash + 1 < path.size();
         slash = path.find('/', slash + 1))
      tree[path.substr(0, slash + 1)] = "";
  }
  return tree;
}

BoundedRun RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  return RunBounded(argv, env, ScaleMs(kToolTimeoutMs));
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// `tarvex-sfx build`, then `verify` and `extract` on the result; returns the tree.
Tree BuildVerifyExtract(const std::string& input, const std::string& exe, const std::string& out,
                        const std::vector<std::string>& extraBuildArguments = {}) {
  std::vector<std::string> build = {TARVEX_SFX_PATH, "build", "-o", exe};
  build.insert(build.end(), extraBuildArguments.begin(), extraBuildArguments.end());
  build.push_back(input);
  BoundedRun built = RunTool(build);
  EXPECT_EQ(built.exitStatus, 0) << built.out << built.err;
  BoundedRun verified = RunTool({TARVEX_SFX_PATH, "verify", exe});
  EXPECT_EQ(verified.exitStatus, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find(": OK ("), std::string::npos) << verified.out;
  std::filesystem::remove_all(out);
  BoundedRun extracted = RunTool({TARVEX_SFX_PATH, "extract", exe, "-d", out});
  EXPECT_EQ(extracted.exitStatus, 0) << extracted.out << extracted.err;
  return std::filesystem::exists(out) ? ReadTree(out) : Tree();
}

// The stub unzips unattended (AUTO) into out under Wine, after the steps given (which
// answer a start-up question, whose report is `shown`); returns the tree.
Tree ExtractUnderWine(const std::string& exe, const std::string& out, const std::string& steps = "",
                      const std::string& shown = "") {
  std::filesystem::remove_all(out);
  ScenarioResult run = RunScenario(StartLine(exe, " /auto \"" + ConvertToWinePath(out) + "\"") + steps + "exit\n");
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.transcript, shown + "exit 0\n") << "driver exit status " << run.exitStatus << "\n" << run.errors;
  return std::filesystem::exists(out) ? ReadTree(out) : Tree();
}

class BuilderRelease : public ::testing::Test {
 protected:
  BuilderRelease() {
    folder_ = std::string(TARVEX_E2E_WORK_DIR) + "/release-" + std::to_string(getpid());
    std::filesystem::remove_all(folder_);
    MakeTree(Input(), kRelease);
  }
  ~BuilderRelease() override { std::filesystem::remove_all(folder_); }

  std::string Input() const { return folder_ + "/input"; }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
};

const char kPythonZip[] = R"(
import os, sys, zipfile
out = sys.stdout.buffer if sys.argv[1] == '-' else open(sys.argv[1], 'wb')
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for root, dirs, files in os.walk('.'):
        dirs.sort()
        for name in sorted(dirs) + sorted(files):
            path = os.path.relpath(os.path.join(root, name), '.')
            z.write(path, path)
)";
}  // namespace

TEST_F(BuilderRelease, ArchivesOfTheCommonWritersBecomeSelfExtractors) {
  struct Writer {
    const char* name;
    std::string command;  // run in the input folder; writes the archive to $OUT
    bool hasManifest;
  } writers[] = {
      {"Info-ZIP zip", "zip -q -r \"$OUT\" .", false},
      {"Info-ZIP zip to a pipe", "zip -q -r - . | cat > \"$OUT\"", false},
      {"Python zipfile", "python3 -c \"$PY\" \"$OUT\"", false},
      {"Python zipfile to a pipe", "python3 -c \"$PY\" - | cat > \"$OUT\"", false},
      {"7-Zip", "7z a -tzip -bd -bso0 \"$OUT\" .", false},
      {"bsdtar", "bsdtar --format zip -cf \"$OUT\" .", false},
      {"bsdtar to a pipe", "bsdtar --format zip -cf - . | cat > \"$OUT\"", false},
      {"fastjar", "fastjar cf \"$OUT\" .", true},
  };
  int n = 0;
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    std::string zip = Path("writer" + std::to_string(++n) + ".zip");
    std::string exe = Path("writer" + std::to_string(n) + ".exe");
    BoundedRun made = RunTool({"sh", "-c", "cd " + Quoted(Input()) + " && " + w.command},
                          {"OUT=" + zip, std::string("PY=") + kPythonZip});
    ASSERT_EQ(made.exitStatus, 0) << made.out << made.err;
    Tree tree = BuildVerifyExtract(zip, exe, Path("out"));
    Tree underWine = ExtractUnderWine(exe, Path("wine-out"));
    for (Tree* t : {&tree, &underWine}) {
      if (!w.hasManifest) continue;
      EXPECT_EQ(t->count("META-INF/MANIFEST.MF"), 1u);
      t->erase("META-INF/");
      t->erase("META-INF/MANIFEST.MF");
    }
    EXPECT_EQ(TreeDifference(tree, Expected()), "");
    EXPECT_EQ(TreeDifference(underWine, Expected()), "");
  }
}

TEST_F(BuilderRelease, AFolderBecomesASelfExtractor) {
  EXPECT_EQ(TreeDifference(BuildVerifyExtract(Input(), Path("folder.exe"), Path("out")), Expected()), "");
  EXPECT_EQ(TreeDifference(ExtractUnderWine(Path("folder.exe"), Path("wine-out")), Expected()), "");
  // Info-ZIP unzip reads the same archive.
  BoundedRun tested = RunTool({"unzip", "-tq", Path("folder.exe")});
  EXPECT_EQ(tested.exitStatus, 0) << tested.out << tested.err;

  BoundedRun encrypted = RunTool({TARVEX_SFX_PATH, "build", "-o", Path("secret.exe"), "--password", "s\xC3\xA9same", Input()});
  ASSERT_EQ(encrypted.exitStatus, 0) << encrypted.out << encrypted.err;
  EXPECT_NE(encrypted.out.find(": OK ("), std::string::npos) << encrypted.out;
  EXPECT_EQ(encrypted.out.find("checked only up to their encryption"), std::string::npos) << encrypted.out;
  std::filesystem::remove_all(Path("out"));
  BoundedRun extracted = RunTool({TARVEX_SFX_PATH, "extract", Path("secret.exe"), "-d", Path("out"), "-p", "s\xE9same"});
  EXPECT_EQ(extracted.exitStatus, 0) << extracted.out << extracted.err;
  EXPECT_EQ(TreeDifference(ReadTree(Path("out")), Expected()), "");
}

// AES archives of 7-Zip and bsdtar, made into self-extractors as they are, unzip under
// Wine with the password switch; the builder's own AES build does too.
TEST_F(BuilderRelease, AesArchivesUnzipUnderWineWithThePassword) {
  struct Maker {
    const char* name;
    std::vector<std::string> argv;  // run in the input folder; writes the file before its last word
  } makers[] = {
      {"7-Zip AES-256", {"7z", "a", "-tzip", "-bd", "-bso0", "-mem=AES256", "-psecret", Path("7z.zip"), "."}},
      {"bsdtar AES-256",
       {"bsdtar", "--format", "zip", "--options", "zip:encryption=aes256", "--passphrase", "secret", "-cf",
        Path("bsdtar.zip"), "."}},
      {"tarvex-sfx", {TARVEX_SFX_PATH, "build", "-q", "-p", "secret", "-o", Path("ours.exe"), "."}},
  };
  for (const Maker& m : makers) {
    SCOPED_TRACE(m.name);
    const std::string written = m.argv[m.argv.size() - 2];
    std::vector<std::string> argv = {"sh", "-c", "cd " + Quoted(Input()) + " && exec \"$@\"", "sh"};
    argv.insert(argv.end(), m.argv.begin(), m.argv.end());
    BoundedRun made = RunTool(argv);
    ASSERT_EQ(made.exitStatus, 0) << made.out << made.err;
    std::string exe = written;
    if (written.compare(written.size() - 4, 4, ".zip") == 0) {
      exe = written.substr(0, written.size() - 4) + ".exe";
      BoundedRun built = RunTool({TARVEX_SFX_PATH, "build", "-q", "-o", exe, written});
      ASSERT_EQ(built.exitStatus, 0) << built.out << built.err;
    }
    std::string out = Path("aes-out");
    std::filesystem::remove_all(out);
    ScenarioResult run = RunScenario(
        StartLine(exe, " /silent /auto \"" + ConvertToWinePath(out) + "\" /password secret") + "no-window 600000\nexit\n");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.transcript, "no window\nexit 0\n") << run.errors;
    EXPECT_EQ(TreeDifference(ReadTree(out), Expected()), "");
  }
}

TEST_F(BuilderRelease, TheSameFolderGivesTheSameBytes) {
  MakeTree(Path("again"), kRelease);
  for (const auto& [path, content] : kRelease) {
    struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Path("again") + "/" + path).c_str(), times, 0), 0) << path;
  }
  const std::vector<std::string> epoch = {"SOURCE_DATE_EPOCH=1700000000"};
  for (const char* name : {"input", "again"}) {
    BoundedRun built = RunTool({TARVEX_SFX_PATH, "build", "-o", Path(std::string(name) + ".exe"), Path(name)}, epoch);
    ASSERT_EQ(built.exitStatus, 0) << built.out << built.err;
  }
  EXPECT_EQ(ReadBytes(Path("input.exe")), ReadBytes(Path("again.exe")));
  // Without SOURCE_DATE_EPOCH the files' own times go in, and the bytes differ.
  BoundedRun own = RunTool({TARVEX_SFX_PATH, "build", "-o", Path("own.exe"), Path("again")});
  ASSERT_EQ(own.exitStatus, 0) << own.out << own.err;
  EXPECT_NE(ReadBytes(Path("own.exe")), ReadBytes(Path("again.exe")));
}

// The disk folders of a set built with --span: disk1, disk2, ... in order.
std::vector<std::string> DiskFolders(const std::string& set) {
  std::vector<std::string> disks;
  while (std::filesystem::is_directory(set + "/disk" + std::to_string(disks.size() + 1)))
    disks.push_back(set + "/disk" + std::to_string(disks.size() + 1));
  return disks;
}

TEST_F(BuilderRelease, ASpannedSetExtractsUnderWineDiskByDisk) {
  // Drive A: is a removable drive on the disk's folder; "inserting" the next disk points
  // it at the next folder, whose label Wine reads from its .windows-label file.
  const std::string driveLink = WinePrefixDir() + "/dosdevices/a:";
  for (const char* names : {"zip", "exe"}) {
    SCOPED_TRACE(std::string(".") + names + " segments");
    std::string set = Path(std::string("set-") + names);
    BoundedRun built = RunTool({TARVEX_SFX_PATH, "build", "--span", "64k", "--language", "none", "--segment-names", names, "-o",
                                set + "/SETUP.EXE", Input()});
    ASSERT_EQ(built.exitStatus, 0) << built.out << built.err;
    EXPECT_NE(built.out.find("disk1: label \"PKBACK# 001\""), std::string::npos) << built.out;
    EXPECT_NE(built.out.find(": OK ("), std::string::npos) << built.out;
    std::vector<std::string> disks = DiskFolders(set);
    ASSERT_GE(disks.size(), 3u) << built.out;
    for (size_t i = 0; i < disks.size(); ++i) {
      std::string label = DiskLabel(i + 1);
      WriteBytes(disks[i] + "/.windows-label", std::vector<uint8_t>(label.begin(), label.end()));
    }

    // Unattended into out, on the drive the program was started from: the last disk is
    // asked for first (its directory is read before anything is written), then disk 1
    // again and every disk after it once.
    std::string out = Path(std::string("wine-out-") + names);
    std::string scenario = "drive a " + disks[0] + "\nstart A:\\SETUP.EXE /auto \"" + ConvertToWinePath(out) + "\"\n";
    MainView running = IdleView("SETUP.EXE", ShownPath(out));
    running.ranBefore = running.unzipDisabled = running.meterShown = true;
    running.statusShown = false;
    scenario += "window\n";
    std::string expected = MainDialogReport(running);
    std::vector<size_t> asked = {disks.size(), 1};
    for (size_t disk = 2; disk <= disks.size(); ++disk) asked.push_back(disk);
    for (size_t disk : asked) {
      std::string prompt = "Please insert disk " + std::to_string(disk) + " in drive A:.";
      scenario += "window\ndrive a " + disks[disk - 1] + "\npress 1\n";
      expected += OwnedBox("Tarvex Self-Extractor - SETUP.EXE", "none",
                           "  button 1 \"OK\" [default]\n  button 2 \"Cancel\"\n", prompt);
    }
    scenario += "exit\ndrive a\n";
    ScenarioResult run = RunScenario(scenario);
    std::filesystem::remove(driveLink);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.transcript, expected + "exit 0\n") << run.errors;
    EXPECT_EQ(TreeDifference(std::filesystem::exists(out) ? ReadTree(out) : Tree(), Expected()), "");
  }
}

TEST_F(BuilderRelease, ASignedSelfExtractorStillPassesItsOwnChecks) {
  BoundedRun certificate =
      RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Tarvex Test Signer",
           "-keyout", Path("key.pem"), "-out", Path("cert.pem")});
  ASSERT_EQ(certificate.exitStatus, 0) << certificate.err;
  auto sign = [&](const std::string& in, const std::string& out) {
    BoundedRun signedRun = RunTool({"osslsigncode", "sign", "-certs", Path("cert.pem"), "-key", Path("key.pem"), "-n",
                                "Tarvex test", "-in", in, "-out", out});
    EXPECT_EQ(signedRun.exitStatus, 0) << signedRun.out << signedRun.err;
  };

  BoundedRun built = RunTool({TARVEX_SFX_PATH, "build", "-o", Path("plain.exe"), "--question", "Unzip the release?",
                          "--question-buttons", "yes-no", Input()});
  ASSERT_EQ(built.exitStatus, 0) << built.err;
  EXPECT_EQ(built.err, "");
  sign(Path("plain.exe"), Path("signed.exe"));
  std::vector<uint8_t> plain = ReadBytes(Path("plain.exe")), signedFile = ReadBytes(Path("signed.exe"));
  ASSERT_GT(signedFile.size(), plain.size() + 500) << "the certificate table follows the archive";
  EXPECT_TRUE(std::equal(plain.begin() + 0x400, plain.end(), signedFile.begin() + 0x400))
      << "signing changes only the PE headers before the stub's code and appends";

  BoundedRun verified = RunTool({TARVEX_SFX_PATH, "verify", Path("signed.exe")});
  EXPECT_EQ(verified.exitStatus, 0) << verified.out << verified.err;
  std::filesystem::remove_all(Path("out"));
  BoundedRun extracted = RunTool({TARVEX_SFX_PATH, "extract", Path("signed.exe"), "-d", Path("out")});
  EXPECT_EQ(extracted.exitStatus, 0) << extracted.out << extracted.err;
  EXPECT_EQ(TreeDifference(ReadTree(Path("out")), Expected()), "");

  // Under Wine its first window is the start-up question, not a damage message; AUTO
  // unzips past the certificate table to the end record.
  const std::string exe = WriteRunFile("signed.exe", signedFile);
  const std::string question =
      BoxReport("Tarvex Self-Extractor", "none", {kYesButton, kNoButton}, "Unzip the release?");
  ScenarioResult start = RunScenario(StartLine(exe) + "window\npress 7\nexit\n");
  EXPECT_FALSE(start.timedOut);
  EXPECT_EQ(start.transcript, question + "exit 1\n") << start.errors;
  EXPECT_EQ(TreeDifference(ExtractUnderWine(exe, Path("wine-out"), "window\npress 6\n", question), Expected()),
            "");

  // Checked from offset 0, the checksum covers the headers that signing changes: the
  // builder says so, and the signed copy reports itself damaged.
  BoundedRun fromStart = RunTool({TARVEX_SFX_PATH, "build", "-o", Path("from-start.exe"), "--checksum-from-start", Input()});
  ASSERT_EQ(fromStart.exitStatus, 0) << fromStart.err;
  EXPECT_NE(fromStart.err.find("warning: --checksum-from-start"), std::string::npos) << fromStart.err;
  sign(Path("from-start.exe"), Path("from-start-signed.exe"));
  BoundedRun broken = RunTool({TARVEX_SFX_PATH, "verify", Path("from-start-signed.exe")});
  EXPECT_EQ(broken.exitStatus, 1);
  EXPECT_NE(broken.err.find("header corrupt"), std::string::npos) << broken.err;
}

// Built with every branding option (an icon made by icotool, with a bitmap and a PNG
// image), the program verifies, unzip reads it, wrestool finds its icon and version and
// `info` shows them, and under Wine it unzips unattended to the end.
TEST_F(BuilderRelease, ABrandedSelfExtractorRunsUnderWine) {
  BoundedRun icon = RunTool({"sh", "-c",
                             "cd " + Quoted(folder_) +
                                 " && ppmmake rgb:20/60/c0 16 16 | pnmtopng > small.png"
                                 " && ppmmake rgb:e0/a0/20 48 48 | pnmtopng > large.png"
                                 " && icotool -c -o brand.ico small.png --raw=large.png"});
  ASSERT_EQ(icon.exitStatus, 0) << icon.err;
  const std::string exe = Path("branded.exe");
  Tree tree = BuildVerifyExtract(Input(), exe, Path("out"),
                                 {"--icon", Path("brand.ico"), "--product-name", "Demo Suite", "--product-version",
                                  "2.1", "--file-version", "2.1.0.7", "--company", "M\xC3\xBCller Software",
                                  "--description", "Demo Suite Setup", "--copyright", "\xC2\xA9 2026 M\xC3\xBCller"});
  EXPECT_EQ(TreeDifference(tree, Expected()), "");
  BoundedRun unzipped = RunTool({"unzip", "-t", exe});
  EXPECT_EQ(unzipped.exitStatus, 0) << unzipped.out << unzipped.err;
  BoundedRun icons = RunTool({"sh", "-c", "wrestool -x --type=14 " + Quoted(exe) + " > " + Quoted(Path("got.ico")) +
                                              " && icotool -l " + Quoted(Path("got.ico"))});
  EXPECT_NE(icons.out.find("--width=16 --height=16"), std::string::npos) << icons.out << icons.err;
  EXPECT_NE(icons.out.find("--width=48 --height=48"), std::string::npos) << icons.out << icons.err;
  BoundedRun info = RunTool({TARVEX_SFX_PATH, "info", exe});
  EXPECT_NE(info.out.find("ProductName \"Demo Suite\""), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("CompanyName \"M\xC3\xBCller Software\""), std::string::npos) << info.out;
  EXPECT_EQ(TreeDifference(ExtractUnderWine(exe, Path("wine-out")), Expected()), "");
}

TEST(BuilderHelp, EveryCommandHasItsHelp) {
  struct Case {
    std::vector<std::string> arguments;
    std::string start;
    std::string mentions;
  } cases[] = {
      {{"--help"}, "usage: tarvex-sfx build", "SOURCE_DATE_EPOCH"},
      {{"build", "--help"}, "usage: tarvex-sfx build", "--codepage CP"},
      {{"build", "-o", "x.exe", "--help"}, "usage: tarvex-sfx build", "--checksum-from-start"},
      {{"help", "verify"}, "usage: tarvex-sfx verify", "--password PW"},
      {{"info", "-h"}, "usage: tarvex-sfx info", "option strings"},
      {{"extract", "--help"}, "usage: tarvex-sfx extract", "--never-overwrite"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {TARVEX_SFX_PATH};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    BoundedRun help = RunTool(argv);
    EXPECT_EQ(help.exitStatus, 0) << c.arguments[0];
    EXPECT_EQ(help.out.rfind(c.start, 0), 0u) << help.out;
    EXPECT_NE(help.out.find(c.mentions), std::string::npos) << help.out;
  }
}
