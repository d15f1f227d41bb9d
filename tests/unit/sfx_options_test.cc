// The option strings block: the five strings in their order, each up to the length the
// stub takes, and the block as a whole up to its own limit.
#include "builder/sfx/sfx_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The block's size, or the reason it was refused.
std::string BlockOf(const SfxOptions& options) {
  // Holds either the built block or nothing; only its size is compared, so the cases check
  // lengths, not contents.
  std::vector<uint8_t> block;
  std::string error;
  // Returning the error text lets a size and a refusal share one expected-string column.
  if (!MakeInfoBlock(options, &block, &error)) return error;
  return std::to_string(block.size()) + " bytes";
}

// Each string is filled with its own letter, and each count excludes the terminator the block
// adds.
SfxOptions Strings(size_t folder, size_t question, size_t caption, size_t infoText) {
  SfxOptions options;
  options.defaultFolder = std::string(folder, 'f');
  options.question = std::string(question, 'q');
  options.caption = std::string(caption, 'c');
  options.infoText = std::string(infoText, 'i');
  return options;
}
}  // namespace

TEST(SfxOptions, StringsAndTheBlockUpToTheirLimits) {
  const struct {
    const char* what;
    SfxOptions options;
    const char* block;
  } cases[] = {
      {"no strings: five terminators", Strings(0, 0, 0, 0), "5 bytes"},
      {"the folder at its limit", Strings(260, 0, 0, 0), "265 bytes"},
      {"the folder one byte over", Strings(261, 0, 0, 0), "the default folder is longer than 260 bytes"},
      {"the question at its limit", Strings(0, 513, 0, 0), "518 bytes"},
      {"the question one byte over", Strings(0, 514, 0, 0), "the start-up question is longer than 513 bytes"},
      {"the caption at its limit", Strings(0, 0, 64, 0), "69 bytes"},
      {"the caption one byte over", Strings(0, 0, 65, 0), "the caption is longer than 64 bytes"},
      {"the info text at its limit", Strings(0, 0, 0, 511), "516 bytes"},
      {"the info text one byte over", Strings(0, 0, 0, 512), "the info text is longer than 511 bytes"},
      {"the block at its limit", Strings(163, 513, 64, 511), "1256 bytes"},
      {"the block one byte over", Strings(164, 513, 64, 511), "the option strings together are longer than 1256 bytes"},
      {"every string at its limit", Strings(260, 513, 64, 511),
       "the option strings together are longer than 1256 bytes"},
  };
  // At the block limit, 163 + 513 + 64 + 511 = 1251 bytes of text plus five terminators gives
  // 1256; one more folder byte is refused even though every single string is within its own limit.
  for (const auto& c : cases) EXPECT_EQ(BlockOf(c.options), c.block) << c.what;
}

TEST(SfxOptions, TheBlockHoldsTheStringsInTheirOrder) {
  SfxOptions options;
  options.defaultFolder = "C:\\Demo";
  options.question = "Unzip?";
  options.caption = "Demo";
  options.infoText = "v1";
  std::vector<uint8_t> block;
  std::string error;
  ASSERT_TRUE(MakeInfoBlock(options, &block, &error)) << error;
  // The explicit length 24 keeps the embedded NULs. The order is folder, an empty second string
  // these options leave unset, question, caption and info text: 8 + 1 + 7 + 5 + 3 = 24.
  EXPECT_EQ(std::string(block.begin(), block.end()), std::string("C:\\Demo\0\0Unzip?\0Demo\0v1\0", 24));

  // Built with a length of 5 so the NUL stays inside the caption; such a byte would split the
  // string in the block.
  options.caption = std::string("De\0mo", 5);
  EXPECT_FALSE(MakeInfoBlock(options, &block, &error));
  EXPECT_EQ(error, "the caption holds a NUL byte");
}
