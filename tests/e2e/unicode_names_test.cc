// Names in every script, deep enough to pass MAX_PATH: a folder built with the default
// options unzips under Wine into the very names and contents that went in, under the
// default locale and under a Japanese one (another ANSI code page), and `extract` writes
// the same names on Linux.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "bounded_process.h"
#include "stub_runs.h"
#include "time_scale.h"
#include "unit/tree_files.h"
#include "wine_bed.h"

namespace {
const int kToolTimeoutMs = 60000;

// Three folders of 50 bytes: with a file name and the unzip folder below, the full
// path passes 260 characters, while no name component passes Linux's 255 bytes and no
// entry name the 200 bytes an entry may have.
const std::string kDeep = std::string(50, 'a') + "/" + std::string(40, 'b') + "-\xCE\xB2\xCE\xB1\xCE\xB8\xCF\x8D/" +
                          std::string(44, 'c') + "-\xE6\xB7\xB1/";

const Tree kNames = {
    {"caf\xC3\xA9 d\xC3\xA9j\xC3\xA0 vu.txt", "Latin\n"},
    {kDeep + "\xC3\x89l\xC3\xA8ve na\xC3\xAFve.txt", "Latin, deep\n"},
    {kDeep + "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.txt", "Greek\n"},
    {kDeep + "\xD0\xBA\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0.txt", "Cyrillic\n"},
    {kDeep + "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE8\xA1\xA8.txt", "Japanese, with a 0x5C in 932\n"},
    {kDeep + "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE4\xBB\xB6.txt", "Chinese\n"},
    {"\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/\xE7\xA9\xBA/", ""},
};

// Every folder on the way listed, as ReadTree lists them.
Tree WithFolders(const Tree& files) {
  Tree tree = files;
  for (const auto& [path, content] : files)
    for (size_t slash = path.find('/'); slash != std::string::npos && slash + 1 < path.size();
         slash = path.find('/', slash + 1))
      tree[path.substr(0, slash + 1)] = "";
  return tree;
}

class UnicodeNames : public ::testing::Test {
 protected:
  UnicodeNames() {
    folder_ = std::string(TARVEX_E2E_WORK_DIR) + "/names-" + std::to_string(getpid());
    std::filesystem::remove_all(folder_);
    MakeTree(folder_ + "/input", kNames);
  }
  ~UnicodeNames() override { std::filesystem::remove_all(folder_); }

  // Below a 100-character folder, so that the unzip folder alone is long too.
  std::string OutFolder(const std::string& name) const { return folder_ + "/" + name + "/" + std::string(100, 'o'); }

  std::string folder_;
};
}  // namespace

TEST_F(UnicodeNames, EveryScriptPastMaxPathUnderEitherLocale) {
  const std::string exe = folder_ + "/names.exe";
  BoundedRun built = RunBounded({TARVEX_SFX_PATH, "build", "-q", "-o", exe, folder_ + "/input"}, {},
                                ScaleMs(kToolTimeoutMs));
  ASSERT_EQ(built.exitStatus, 0) << built.out << built.err;
  const Tree expected = WithFolders(kNames);

  BoundedRun extracted = RunBounded({TARVEX_SFX_PATH, "extract", "-q", exe, "-d", OutFolder("linux")}, {},
                                    ScaleMs(kToolTimeoutMs));
  EXPECT_EQ(extracted.exitStatus, 0) << extracted.out << extracted.err;
  EXPECT_EQ(TreeDifference(ReadTree(OutFolder("linux")), expected), "");

  const struct {
    const char* locale;
    std::vector<std::string> environment;
  } locales[] = {{"the default locale", {}}, {"ja_JP.UTF-8 (code page 932)", {"LC_ALL=ja_JP.UTF-8"}}};
  int n = 0;
  for (const auto& locale : locales) {
    SCOPED_TRACE(locale.locale);
    std::string out = OutFolder("wine" + std::to_string(++n));
    std::string wineOut = ConvertToWinePath(out);
    ASSERT_GT(wineOut.size() + 1 + kDeep.size(), 260u);
    ScenarioResult run = RunScenario(StartLine(exe, " /auto \"" + wineOut + "\"") + "exit\n", locale.environment);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.transcript, "exit 0\n") << "driver exit status " << run.exitStatus << "\n" << run.errors;
    EXPECT_EQ(TreeDifference(std::filesystem::exists(out) ? ReadTree(out) : Tree(), expected), "");
  }
}
