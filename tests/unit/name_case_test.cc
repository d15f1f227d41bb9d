// Case as Windows ignores it: every character with case upper-cases as Unicode says
// (Python's str.upper, where it gives one character), every other character stays.
#include "builder/zip/name_case.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <map>
#include <set>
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

// "CODE UPPER" lines for every character that Python upper-cases to another; UPPER is '*'
// where Unicode maps it to several (Python gives the full mapping, the table the simple one).
std::string PythonUpperCasesOfAll() {
  std::string command = "timeout 60 python3 -c \"\n"
                        "for n in range(0x110000):\n"
                        "    c = chr(n); u = c.upper()\n"
                        "    if u != c: print('%x %s' % (n, '%x' % ord(u) if len(u) == 1 else '*'))\"";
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

TEST(NameCase, EveryCharacterUpperCasesAsUnicodeSays) {
  // Every code point, compared with Python's own Unicode data, wherever Python maps a
  // character to one: Latin Extended-B, Greek Extended, Roman numerals, circled letters,
  // Cherokee, Deseret, and the scripts without case, which stay as they are.
  const std::string lines = PythonUpperCasesOfAll();
  ASSERT_GT(lines.size(), 10000u) << "python3 gave no table";
  std::map<uint32_t, uint32_t> expected;
  std::set<uint32_t> several;
  for (size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
    unsigned code = 0, upper = 0;
    if (sscanf(lines.c_str() + at, "%x %x", &code, &upper) == 2) expected[code] = upper;
    else several.insert(code);
  }
  ASSERT_GT(several.size(), 50u) << "python3 gave no full mappings";
  int wrong = 0;
  for (uint32_t code = 0; code < 0x110000; ++code) {
    if (several.count(code)) continue;
    const uint32_t upper = expected.count(code) ? expected[code] : code;
    if (UpperCaseOf(code) != upper && ++wrong <= 10)
      ADD_FAILURE() << std::hex << "U+" << code << " upper-cases to U+" << UpperCaseOf(code) << ", not U+" << upper;
  }
  EXPECT_EQ(wrong, 0);
  // Where the full mapping takes several characters, the simple one still joins the pair.
  EXPECT_EQ(UpperCaseOf(0x1F80), 0x1F88u);  // GREEK SMALL LETTER ALPHA WITH PSILI AND YPOGEGRAMMENI
  EXPECT_EQ(UpperCaseOf(0xDF), 0xDFu);      // sharp s has no single upper case
}
