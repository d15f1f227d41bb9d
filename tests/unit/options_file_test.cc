// Options files: one option a line, comments and blank lines passed over, values kept
// whole and unquoted as a shell unquotes them; what is not an option, names another options
// file or leaves a quote open is refused with its line.
#include "builder/cli/options_file.h"

#include <gtest/gtest.h>

#include "unit/test_files.h"

namespace {
// The words, each in brackets, or the problem.
std::string Read(const std::string& text) {
  std::vector<std::string> words;
  std::string problem;
  if (!OptionsFromText(text, "release.opts", &words, &problem)) return problem;
  std::string joined;
  for (const std::string& word : words) joined += "[" + word + "]";
  return joined;
}
}  // namespace

TEST(OptionsFile, OneOptionALine) {
  const struct {
    std::string text;
    std::string read;
  } cases[] = {
      {"", ""},
      {"# the release's build\n\n   \n--overwrite\n", "[--overwrite]"},
      {"--question=Install Demo 1.0?\n--caption Demo  Setup \r\n",
       "[--question=Install Demo 1.0?][--caption][Demo  Setup]"},
      {"  -o  out/release.exe\n-q\n--default-folder C:\\Program Files\\Demo",
       "[-o][out/release.exe][-q][--default-folder][C:\\Program Files\\Demo]"},
      {"\t--exclude\t*.bak\n--exclude .git\n", "[--exclude][*.bak][--exclude][.git]"},
      // Quotes are taken away as a shell takes them; a quote left open is refused.
      {"--exclude \"*.bak\"\n--default-folder 'C:\\Demo'\n", "[--exclude][*.bak][--default-folder][C:\\Demo]"},
      {"--question=\"Install \\\"Demo\\\" 1.0?\"\n", "[--question=Install \"Demo\" 1.0?]"},
      {"--caption Demo' Setup'  \"2\"\n", "[--caption][Demo Setup  2]"},
      {"--info-text 'it''s'\n", "[--info-text][its]"},
      {"--caption \"Demo Setup\n", "release.opts:1: a quote is not closed: --caption \"Demo Setup"},
      {"--question='Go?\n", "release.opts:1: a quote is not closed: --question='Go?"},
      {"--codepage 1250\nrelease/\n", "release.opts:2: not an option: release/"},
      {"# fine\n-\n", "release.opts:2: not an option: -"},
      {"--overwrite\n--options-file=other.opts\n", "release.opts:2: an options file cannot name another"},
      {"--options-file other.opts\n", "release.opts:1: an options file cannot name another"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.text), c.read) << c.text;
}

TEST(OptionsFile, FilesAreReadWhereTheyAreNamed) {
  TempDir dir;
  const std::string text = "--question=From the file\n-o from-file.exe\n";
  WriteBytes(dir.File("a.opts"), std::vector<uint8_t>(text.begin(), text.end()));
  const std::string file = dir.File("a.opts"), missing = dir.File("missing.opts");
  const struct {
    std::vector<std::string> words;
    std::string expanded;  // the words joined by blanks, or the problem
    bool unreadable;
  } cases[] = {
      {{"-q", "--options-file", file, "-o", "line.exe"},
       "-q --question=From the file -o from-file.exe -o line.exe",
       false},
      {{"--options-file=" + file, "in/"}, "--question=From the file -o from-file.exe in/", false},
      {{"in/", "--options-file"}, "--options-file needs a file", false},
      {{"--options-file=", "in/"}, "--options-file needs a file", false},
      {{"--options-file", missing}, "cannot read " + missing + ": No such file or directory", true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    bool unreadable = false;
    std::string problem;
    std::string expanded;
    if (ExpandOptionsFiles(&words, &unreadable, &problem)) {
      for (const std::string& word : words) expanded += (expanded.empty() ? "" : " ") + word;
    } else {
      expanded = problem;
    }
    EXPECT_EQ(expanded, c.expanded);
    EXPECT_EQ(unreadable, c.unreadable) << c.expanded;
  }
}
