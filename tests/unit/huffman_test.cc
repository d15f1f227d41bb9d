// Huffman tables: the fixed codes' shapes, the result codes, width clamping, and every
// code of random complete codes found at its bit-reversed index through the sub-tables.
#include "decode/huffman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "decode/inflate.h"
#include "unit/bit_writer.h"

namespace {
// The result of a lookup: the entry the walk ended on and the total stream bits it took, root and
// sub-tables together, which the tests compare against the code's own length.
struct Found {
  const HuffmanEntry* entry;
  int bits;  // stream bits the lookup resolved
};

// Looks a code up the way the decoder does: the code's first bit is the lowest index bit.
Found Lookup(const HuffmanEntry* table, int width, Code code) {
  // Reverses the code into stream order, with the first bit sent in bit 0; for example code 110 of
  // length 3 becomes stream 011, which is 3.
  uint32_t stream = 0;
  for (int i = 0; i < code.length; ++i) stream |= ((code.bits >> (code.length - 1 - i)) & 1) << i;
  // The root index is the low `width` bits of the stream.
  const HuffmanEntry* entry = &table[stream & ((1u << width) - 1)];
  int above = 0;
  // An op above kOpLink is a link: `value` is the sub-table's offset in the same array, and op
  // minus kOpLink is its index width. InvalidCode is excluded here, so a spare code ends the walk
  // instead of being followed.
  while (entry->op > kOpLink && entry->op != InvalidCode) {
    // `above` adds up the bits each link used, so each sub-index is read from the stream bits past
    // them.
    above += entry->bits;
    entry = &table[entry->value + ((stream >> above) & ((1u << (entry->op - kOpLink)) - 1))];
  }
  // For a code resolved in the root, `above` is 0 and the total is the entry's own bits.
  return Found{entry, above + entry->bits};
}

// BuildHuffmanTable and CountCodeLengths take uint16_t lengths, so the int lengths are copied into
// that type.
std::vector<uint16_t> Lengths16(const std::vector<int>& lengths) { return {lengths.begin(), lengths.end()}; }

// A random complete code: split random leaves of a one-leaf tree until there are n leaves,
// never deeper than maxLength, then hand the depths to random symbols among `symbols`.
std::vector<int> RandomCompleteLengths(int n, int symbols, int maxLength, std::mt19937* random) {
  // Splitting a leaf of depth d into two leaves of depth d+1 keeps the Kraft sum at exactly 1, so
  // the code stays complete: {0} becomes {1, 1}, then {2, 1, 2}.
  std::vector<int> depths = {0};
  while (static_cast<int>(depths.size()) < n) {
    size_t leaf = (*random)() % depths.size();
    // A leaf already at maxLength is not split and the loop draws again. This ends only if
    // 2^maxLength is at least n, which the caller ensures.
    if (depths[leaf] >= maxLength) continue;
    depths[leaf] += 1;
    depths.push_back(depths[leaf]);
  }
  std::vector<int> lengths(symbols, 0);
  std::vector<int> order(symbols);
  for (int s = 0; s < symbols; ++s) order[s] = s;
  // The shuffle puts the n depths on random symbols, and every other symbol keeps length 0 and has
  // no code.
  std::shuffle(order.begin(), order.end(), *random);
  for (int i = 0; i < n; ++i) lengths[order[i]] = depths[i];
  return lengths;
}
}  // namespace

// The fixed code's 152 eight-bit codes fill 76 one-bit sub-tables of a 7-bit root, and its 112
// nine-bit codes fill 28 two-bit ones. Symbols from 257 up go through LengthBase and LengthExtra.
TEST(Huffman, FixedLiteralLengthCode) {
  std::vector<int> lengths = FixedLiteralLengths();
  HuffmanEntry* table = nullptr;
  int width = 7;
  // The argument 257 marks symbols 0 to 256 as plain values. A result of 0 means the code is
  // complete.
  ASSERT_EQ(BuildHuffmanTable(Lengths16(lengths).data(), 288, 257, LengthBase, LengthExtra, &table, &width), 0);
  EXPECT_EQ(width, 7);
  std::set<uint16_t> oneBit, twoBit;
  for (int i = 0; i < 128; ++i) {
    if (table[i].op == kOpLink + 1) oneBit.insert(table[i].value);
    if (table[i].op == kOpLink + 2) twoBit.insert(table[i].value);
  }
  EXPECT_EQ(oneBit.size(), 76u);  // the 8-bit codes, two per 7-bit prefix
  EXPECT_EQ(twoBit.size(), 28u);  // the 9-bit codes, four per 7-bit prefix

  std::vector<Code> codes = CanonicalCodes(lengths);
  for (int symbol = 0; symbol < 288; ++symbol) {
    SCOPED_TRACE(symbol);
    Found found = Lookup(table, width, codes[symbol]);
    EXPECT_EQ(found.bits, lengths[symbol]);
    if (symbol < 256) {
      EXPECT_EQ(found.entry->op, kOpLiteral);
      EXPECT_EQ(found.entry->value, symbol);
    } else if (symbol == 256) {
      EXPECT_EQ(found.entry->op, kOpEndOfBlock);
    } else if (symbol < 286) {
      EXPECT_EQ(found.entry->op, LengthExtra[symbol - 257]);
      EXPECT_EQ(found.entry->value, LengthBase[symbol - 257]);
    } else {
      // Symbols 286 and 287 have fixed codes but stand for no length, so they resolve to
      // InvalidCode.
      EXPECT_EQ(found.entry->op, InvalidCode);
    }
  }
  FreeHuffmanTable(table);
}

// Thirty 5-bit codes leave 2 of the 32 unused, so the result is 1 and codes 30 and 31 are filled
// with InvalidCode. The plain count of 0 sends every symbol through the distance tables.
TEST(Huffman, FixedDistanceCodeIsIncomplete) {
  std::vector<uint16_t> lengths(30, 5);
  HuffmanEntry* table = nullptr;
  int width = 5;
  ASSERT_EQ(BuildHuffmanTable(lengths.data(), 30, 0, DistanceBase, DistanceExtra, &table, &width), 1);
  EXPECT_EQ(width, 5);
  for (uint32_t code = 0; code < 32; ++code) {
    SCOPED_TRACE(code);
    // With all lengths equal, each symbol's canonical code is its own number.
    Found found = Lookup(table, width, Code{code, 5});
    EXPECT_EQ(found.bits, 5);
    if (code < 30) {
      EXPECT_EQ(found.entry->op, DistanceExtra[code]);
      EXPECT_EQ(found.entry->value, DistanceBase[code]);
    } else {
      EXPECT_EQ(found.entry->op, InvalidCode);
    }
  }
  FreeHuffmanTable(table);
}

TEST(Huffman, AllLengthsZeroBuildsNoTable) {
  std::vector<uint16_t> lengths(19, 0);
  HuffmanEntry sentinel;
  // The sentinel shows that BuildHuffmanTable overwrites the pointer with nullptr instead of
  // leaving it as it was.
  HuffmanEntry* table = &sentinel;
  int width = 7;
  EXPECT_EQ(BuildHuffmanTable(lengths.data(), 19, 19, nullptr, nullptr, &table, &width), 0);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(width, 0);
  FreeHuffmanTable(table);
}

// A lone 1-bit code is accepted as complete. The width drops from 6 to 1, and the unused index 1
// holds InvalidCode with 1 bit.
TEST(Huffman, SingleOneBitCode) {
  std::vector<uint16_t> lengths(30, 0);
  lengths[3] = 1;
  HuffmanEntry* table = nullptr;
  int width = 6;
  ASSERT_EQ(BuildHuffmanTable(lengths.data(), 30, 0, DistanceBase, DistanceExtra, &table, &width), 0);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(table[0].op, DistanceExtra[3]);
  EXPECT_EQ(table[0].value, DistanceBase[3]);
  EXPECT_EQ(table[0].bits, 1);
  EXPECT_EQ(table[1].op, InvalidCode);
  EXPECT_EQ(table[1].bits, 1);
  FreeHuffmanTable(table);
}

TEST(Huffman, IncompleteCodeIsBuiltWithInvalidSpareCodes) {
  std::vector<uint16_t> lengths = {1, 0, 2};  // codes 0 and 10; 11 is spare
  HuffmanEntry* table = nullptr;
  int width = 7;
  // Symbol 0 gets code 0 and symbol 2 gets code 10. The width is clamped to the longest length, 2.
  ASSERT_EQ(BuildHuffmanTable(lengths.data(), 3, 3, nullptr, nullptr, &table, &width), 1);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(Lookup(table, width, Code{0, 1}).entry->value, 0);
  EXPECT_EQ(Lookup(table, width, Code{2, 2}).entry->value, 2);
  EXPECT_EQ(Lookup(table, width, Code{3, 2}).entry->op, InvalidCode);
  FreeHuffmanTable(table);
}

// An over-subscribed code returns 2 and leaves the pointer at the sentinel, so there is nothing to
// free. {1,1,1} sums to 3/2. In {2,2,2,2,3}, the four 2-bit codes already fill the tree.
TEST(Huffman, OverSubscribedCodeLeavesTheTableUntouched) {
  std::vector<uint16_t> lengths = {1, 1, 1};
  HuffmanEntry sentinel;
  HuffmanEntry* table = &sentinel;
  int width = 7;
  EXPECT_EQ(BuildHuffmanTable(lengths.data(), 3, 3, nullptr, nullptr, &table, &width), 2);
  EXPECT_EQ(table, &sentinel);
  std::vector<uint16_t> longer = {2, 2, 2, 2, 3};
  EXPECT_EQ(BuildHuffmanTable(longer.data(), 5, 5, nullptr, nullptr, &table, &width), 2);
  EXPECT_EQ(table, &sentinel);
}

// The width is raised to the shortest length and lowered to the longest: requesting 6 with only
// 7-bit codes gives 7, and requesting 9 with {1,2,3,3} gives 3.
TEST(Huffman, RequestedWidthIsClampedToTheLengthsUsed) {
  struct Case {
    std::vector<uint16_t> lengths;
    int requested;
    int used;
  };
  // 63/64 + 1/128 + 2/256 = 1.
  std::vector<uint16_t> upTo8(63, 6);  // 63 codes of 6 bits, one of 7, two of 8: complete
  upTo8.push_back(7);
  upTo8.push_back(8);
  upTo8.push_back(8);
  const Case cases[] = {
      {upTo8, 9, 8},
      {std::vector<uint16_t>(128, 7), 6, 7},
      {{1, 2, 3, 3}, 9, 3},
  };
  for (const Case& c : cases) {
    HuffmanEntry* table = nullptr;
    int width = c.requested;
    int result = BuildHuffmanTable(c.lengths.data(), static_cast<uint32_t>(c.lengths.size()),
                                   static_cast<uint32_t>(c.lengths.size()), nullptr, nullptr, &table, &width);
    EXPECT_LE(result, 1);
    EXPECT_EQ(width, c.used) << "requested " << c.requested;
    FreeHuffmanTable(table);
  }
}

// RFC 1951, 3.2.2: lengths (3, 3, 3, 3, 3, 2, 4, 4) for A..H give F = 00, A = 010, B = 011,
// C = 100, D = 101, E = 110, G = 1110, H = 1111.
TEST(Huffman, CanonicalCodesOfTheRfcExample) {
  std::vector<uint16_t> lengths = {3, 3, 3, 3, 3, 2, 4, 4};
  HuffmanEntry* table = nullptr;
  // A width of 4 is the longest length, so every code resolves in the root.
  int width = 4;
  ASSERT_EQ(BuildHuffmanTable(lengths.data(), 8, 8, nullptr, nullptr, &table, &width), 0);
  ASSERT_EQ(width, 4);
  struct Expected {
    char symbol;
    uint32_t code;
    int length;
  } expected[] = {{'F', 0b00, 2},  {'A', 0b010, 3}, {'B', 0b011, 3},   {'C', 0b100, 3},
                  {'D', 0b101, 3}, {'E', 0b110, 3}, {'G', 0b1110, 4}, {'H', 0b1111, 4}};
  for (const Expected& e : expected) {
    // The index of the code's first table entry is the code with its bits reversed.
    uint32_t reversed = 0;
    for (int i = 0; i < e.length; ++i) reversed |= ((e.code >> i) & 1) << (e.length - 1 - i);
    // Only the first index is checked. A shorter code repeats every 2^length entries, so F also
    // fills indexes 4, 8 and 12.
    const HuffmanEntry& entry = table[reversed];
    EXPECT_EQ(entry.value, e.symbol - 'A') << e.symbol;
    EXPECT_EQ(entry.bits, e.length) << e.symbol;
    EXPECT_EQ(entry.op, kOpLiteral) << e.symbol;
  }
  FreeHuffmanTable(table);
}

// The fixed seed makes the 300 rounds repeatable. Symbols range from 2 to 288, n from 2 to
// symbols, and the requested width from 1 to 10, so some codes need sub-tables and some do not.
TEST(Huffman, RandomCompleteCodesDecodeEverySymbol) {
  std::mt19937 random(2024);
  for (int round = 0; round < 300; ++round) {
    int symbols = 2 + static_cast<int>(random() % 287);
    int n = 2 + static_cast<int>(random() % (symbols - 1));
    int maxLength = 1 + static_cast<int>(random() % 15);
    while ((1 << maxLength) < n) ++maxLength;
    std::vector<int> lengths = RandomCompleteLengths(n, symbols, maxLength, &random);
    int requested = 1 + static_cast<int>(random() % 10);
    SCOPED_TRACE("round " + std::to_string(round) + ", width " + std::to_string(requested));
    HuffmanEntry* table = nullptr;
    int width = requested;
    // The lengths are complete by construction, so the result must be 0. With no base tables, all
    // symbols are plain.
    ASSERT_EQ(BuildHuffmanTable(Lengths16(lengths).data(), symbols, symbols, nullptr, nullptr, &table, &width), 0);
    std::vector<Code> codes = CanonicalCodes(lengths);
    for (int symbol = 0; symbol < symbols; ++symbol) {
      if (!lengths[symbol]) continue;
      Found found = Lookup(table, width, codes[symbol]);
      ASSERT_EQ(found.entry->value, symbol);
      ASSERT_EQ(found.bits, lengths[symbol]);
    }
    FreeHuffmanTable(table);
  }
}

// `spare` counts the unused codes at the longest length. For {1,2,3}, 8 − (4+2+1) = 1; for thirty
// 5-bit codes, 32 − 30 = 2. A lone 1-bit code counts as complete with 1 spare.
TEST(Huffman, CountingTheCodeLengths) {
  struct Case {
    const char* what;
    std::vector<int> lengths;
    int result;
    int shortest, longest, spare;
  } cases[] = {
      {"no code at all", {0, 0, 0}, kTableComplete, 0, 0, 0},
      {"one code of length 1", {0, 1}, kTableComplete, 1, 1, 1},
      {"one code of length 2", {2, 0}, kTableIncomplete, 2, 2, 3},
      {"two codes of length 1", {1, 1}, kTableComplete, 1, 1, 0},
      {"three codes of length 1", {1, 1, 1}, kTableOverSubscribed, 1, 1, 0},
      {"1, 2, 3, 3", {3, 1, 3, 2}, kTableComplete, 1, 3, 0},
      {"1, 2, 3: one 3-bit code short", {1, 2, 3}, kTableIncomplete, 1, 3, 1},
      {"over-subscribed before the longest", {1, 1, 2, 3}, kTableOverSubscribed, 1, 3, 0},
      {"the fixed distance code", std::vector<int>(30, 5), kTableIncomplete, 5, 5, 2},
      {"16 bits: the longest length", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16}, kTableComplete, 1,
       16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CodeLengthCounts counts;
    EXPECT_EQ(CountCodeLengths(Lengths16(c.lengths).data(), static_cast<uint32_t>(c.lengths.size()), &counts),
              c.result);
    // For over-subscribed input, only the result is checked.
    if (c.result == kTableOverSubscribed) continue;
    EXPECT_EQ(counts.shortest, c.shortest);
    EXPECT_EQ(counts.longest, c.longest);
    EXPECT_EQ(counts.spare, c.spare);
    // Length 0 is counted too, so count[0] holds the number of unused symbols.
    for (int length = 0; length <= kMaxCodeLength; ++length)
      EXPECT_EQ(counts.count[length], static_cast<uint32_t>(std::count(c.lengths.begin(), c.lengths.end(), length)));
  }
}
