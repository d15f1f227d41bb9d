// Case as Windows ignores it: every letter of the supported code pages, and of the other
// scripts with case that UTF-8 names bring, upper-cases as Unicode says (Python's
// str.upper, single characters only), every other character stays.
#include "builder/zip/name_case.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "builder/base/code_page.h"

namespace {
const int kCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1256, 1257};

// What a command writes to its standard output.
std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[64];
    while (fgets(line, sizeof line, pipe)) out += line;
    pclose(pipe);
  }
  return out;
}

// "CODEPAGE CODE UPPER" lines (code and upper in hex) for every character of the code
// pages' upper halves, from Python's codecs; upper is the character itself where Unicode
// maps it to several.
std::string PythonUpperCases() {
  std::string pages;
  for (int codePage : kCodePages) pages += (pages.empty() ? "" : ", ") + std::to_string(codePage);
  std::string command =
      "timeout 30 python3 -c \"\n"
      "for page in (" + pages + "):\n"
      "    for b in range(128, 256):\n"
      "        try: c = bytes([b]).decode('cp%d' % page)\n"
      "        except UnicodeDecodeError: continue\n"
      "        u = c.upper() if len(c.upper()) == 1 else c\n"
      "        print('%d %x %x' % (page, ord(c), ord(u)))\"";
  return CommandOutput(command);
}

// "CODE UPPER" lines for the characters of the ranges, as PythonUpperCases gives them.
std::string PythonUpperCasesOf(const std::string& ranges) {
  std::string command = "timeout 30 python3 -c \"\n"
                        "for first, last in (" + ranges + "):\n"
                        "    for n in range(first, last + 1):\n"
                        "        c = chr(n); u = c.upper() if len(c.upper()) == 1 else c\n"
                        "        print('%x %x' % (n, ord(u)))\"";
  return CommandOutput(command);
}
}  // namespace

TEST(NameCase, EveryLetterOfTheCodePagesUpperCasesAsUnicodeSays) {
  for (const char* letters : {"abcdefghijklmnopqrstuvwxyz", "ABCXYZ09._-~ "}) {
    std::string expected = letters;
    for (char& c : expected) c = static_cast<char>(toupper(c));
    EXPECT_EQ(FoldedCase(letters), expected);
  }
  const std::string lines = PythonUpperCases();
  ASSERT_GT(lines.size(), 1000u) << "python3 gave no table";
  std::string ours;
  for (size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
    unsigned page = 0, code = 0, upper = 0;
    sscanf(lines.c_str() + at, "%u %x %x", &page, &code, &upper);
    char line[32];
    snprintf(line, sizeof line, "%u %x %x\n", page, code, UpperCaseOf(code));
    ours += line;
  }
  EXPECT_EQ(ours, lines);
  EXPECT_EQ(FoldedCase("caf\xC3\xA9 \xCF\x82 \xD0\xB4\xD0\xB0 \xFF"), "CAF\xC3\x89 \xCE\xA3 \xD0\x94\xD0\x90 \xFF")
      << "UTF-8 letters fold, a stray byte stays";
}

TEST(NameCase, OtherScriptsOfUtf8NamesUpperCaseAsUnicodeSays) {
  // The Cyrillic supplement, Armenian, Latin Extended Additional, fullwidth Latin, and
  // scripts without case (Hebrew, Arabic, kana, CJK) around them.
  const std::string lines = PythonUpperCasesOf(
      "(0x400, 0x52F), (0x531, 0x5FF), (0x1E00, 0x1EFF), (0x3040, 0x30FF), (0x4E00, 0x4E3F), (0xFF01, 0xFF65)");
  ASSERT_GT(lines.size(), 10000u) << "python3 gave no table";
  std::string ours;
  for (size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
    unsigned code = 0, upper = 0;
    sscanf(lines.c_str() + at, "%x %x", &code, &upper);
    char line[32];
    snprintf(line, sizeof line, "%x %x\n", code, UpperCaseOf(code));
    ours += line;
  }
  EXPECT_EQ(ours, lines);
}
