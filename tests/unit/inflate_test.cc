// Inflate: byte for byte against zlib in both modes, input split across refills at every
// boundary, crafted streams for every result code and the subtle copies, the memory-mode
// bound, and a stream that runs out of input. Every test runs twice: with the host's wide
// fast loop and with the stub's.
#include "decode/inflate.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "extract/archive_input.h"
#include "extract/output_staging.h"
#include "unit/bit_writer.h"
#include "unit/decode_harness.h"
#include "unit/longest_codes.h"

namespace {
const size_t kRoomy = 1 << 20;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Decodes in memory, once with exactly the stream and once followed by other bytes (so
// that the fast loop runs up to the last block's end), and checks what must not depend
// on that: the result, the output, and the input taken. The padded stream also goes
// through refills too short for the fast loop, which must take the same input, also
// where the stream fails.
MemoryRun CheckMemoryMode(const std::vector<uint8_t>& stream) {
  ClearSlideWindow();
  MemoryRun exact = RunInMemory(stream, kRoomy);
  ClearSlideWindow();
  std::vector<uint8_t> paddedStream = Concat(stream, std::vector<uint8_t>(64, 0xA5));
  MemoryRun padded = RunInMemory(paddedStream, kRoomy);
  EXPECT_EQ(padded.result, exact.result);
  EXPECT_EQ(padded.output, exact.output);
  ClearSlideWindow();
  RefillRun careful = RunWithRefills(paddedStream, 7);
  EXPECT_EQ(careful.result, padded.result);
  EXPECT_EQ(careful.output, padded.output);
  EXPECT_EQ(careful.consumed, padded.consumed);
  EXPECT_EQ(careful.fetchesPastEnd, padded.fetchesPastEnd);
  if (exact.result == 0) {
    // At the end of a valid stream only its last code's look-ahead is fetched past it.
    EXPECT_EQ(exact.consumed, stream.size());
    EXPECT_LE(exact.fetchesPastEnd, 2);
    EXPECT_EQ(padded.consumed, stream.size() + exact.fetchesPastEnd);
    EXPECT_EQ(padded.fetchesPastEnd, 0);
  }
  return exact;
}

struct Kind {
  const char* name;
  std::vector<uint8_t> (*make)(size_t, uint32_t);
};
const Kind kKinds[] = {{"random", RandomBytes}, {"text", TextLike}, {"repeats", LongRepeats}};

struct Strategy {
  const char* name;
  int value;
};
const Strategy kStrategies[] = {{"default", Z_DEFAULT_STRATEGY},
                                {"filtered", Z_FILTERED},
                                {"huffman-only", Z_HUFFMAN_ONLY},
                                {"rle", Z_RLE},
                                {"fixed", Z_FIXED}};

// Sizes around the window (32768) and the output batch (2048).
const size_t kSizes[] = {0, 1, 2047, 2048, 2049, 32767, 32768, 32769, 6 * 2048, 3 * 32768 + 5};
}  // namespace

// The parameter picks the fast loop: true the host's wide one, false the stub's.
class InflateTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { WideFastLoop = GetParam(); }
  void TearDown() override { WideFastLoop = true; }
};

INSTANTIATE_TEST_SUITE_P(FastLoops, InflateTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Stub"; });

TEST_P(InflateTest, MatchesZlibForEveryLevelAndStrategy) {
  for (const Kind& kind : kKinds) {
    std::vector<uint8_t> data = kind.make(40000, 7);
    for (int level = 0; level <= 9; ++level) {
      for (const Strategy& strategy : kStrategies) {
        SCOPED_TRACE(std::string(kind.name) + " level " + std::to_string(level) + " " + strategy.name);
        MemoryRun run = CheckMemoryMode(RawDeflate(data, level, strategy.value));
        ASSERT_EQ(run.result, 0);
        ASSERT_EQ(run.output, data);
      }
    }
  }
}

TEST_P(InflateTest, MemoryModeAtWindowAndBatchSizes) {
  for (const Kind& kind : kKinds) {
    for (size_t size : kSizes) {
      for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(std::string(kind.name) + " size " + std::to_string(size) + " level " +
                     std::to_string(level));
        std::vector<uint8_t> data = kind.make(size, static_cast<uint32_t>(size));
        MemoryRun run = CheckMemoryMode(RawDeflate(data, level, Z_DEFAULT_STRATEGY));
        ASSERT_EQ(run.result, 0);
        ASSERT_EQ(run.output, data);
      }
    }
  }
}

TEST_P(InflateTest, FileModeWritesFullBatchesAndKeepsTheTailStaged) {
  for (const Kind& kind : kKinds) {
    for (size_t size : kSizes) {
      for (int level : {0, 6}) {
        SCOPED_TRACE(std::string(kind.name) + " size " + std::to_string(size) + " level " +
                     std::to_string(level));
        std::vector<uint8_t> data = kind.make(size, static_cast<uint32_t>(size) + 1);
        std::vector<uint8_t> stream = RawDeflate(data, level, Z_DEFAULT_STRATEGY);
        FileRun run = InflateFromFile(stream, 1000);
        ASSERT_EQ(run.result, 0);
        ASSERT_EQ(run.output, data);
        EXPECT_EQ(run.crc, crc32(0, data.data(), static_cast<uInt>(data.size())));
        EXPECT_EQ(run.flushed, static_cast<long>(size - size % 2048));
        EXPECT_EQ(run.staged, static_cast<int32_t>(size % 2048));
        // Refills never read past the entry's data.
        EXPECT_EQ(run.archiveEnd, static_cast<long>(stream.size()));
        EXPECT_EQ(run.remaining, 0u);
      }
    }
  }
}

// A stored block of k bytes in front of a compressed stream moves every byte of the
// compressed part, in turn, onto the 2048-byte boundary between two refills.
TEST_P(InflateTest, InputSplitAcrossRefillsAtEveryBoundary) {
  struct Source {
    const char* name;
    std::vector<uint8_t> data;
    int strategy;
    int step;
  } sources[] = {
      {"dynamic text", TextLike(9000, 3), Z_DEFAULT_STRATEGY, 1},
      {"fixed repeats", LongRepeats(9000, 4), Z_FIXED, 3},
      {"huffman-only random", RandomBytes(5000, 5), Z_HUFFMAN_ONLY, 5},
  };
  for (const Source& source : sources) {
    std::vector<uint8_t> compressed = RawDeflate(source.data, 6, source.strategy);
    for (int k = 0; k < 2048; k += source.step) {
      SCOPED_TRACE(std::string(source.name) + " prefix " + std::to_string(k));
      std::vector<uint8_t> prefix = RandomBytes(k, k);
      std::vector<uint8_t> stream = Concat(BitWriter().PutStoredBlock(false, prefix).bytes(), compressed);
      FileRun run = InflateFromFile(stream, k % 7);
      ASSERT_EQ(run.result, 0);
      ASSERT_EQ(run.output, Concat(prefix, source.data));
    }
  }
}

TEST_P(InflateTest, CraftedStreams) {
  std::vector<uint8_t> x259(259, 'x');
  std::vector<uint8_t> nearWindowEnd = TextLike(32760, 9);
  std::vector<uint8_t> acrossWindowEnd = nearWindowEnd;
  for (int i = 0; i < 20; ++i) acrossWindowEnd.push_back(acrossWindowEnd[acrossWindowEnd.size() - 50]);
  std::vector<uint8_t> pastOneWindow = TextLike(32768 + 100, 10);
  std::vector<uint8_t> fromPreviousWindow = pastOneWindow;
  for (int i = 0; i < 258; ++i) fromPreviousWindow.push_back(fromPreviousWindow[fromPreviousWindow.size() - 150]);
  // Distances 32765 and 32768 from window position 100: the source lies 3 bytes ahead of
  // the destination, and on it.
  std::vector<uint8_t> fromJustAhead = pastOneWindow, fromItself = pastOneWindow;
  for (int i = 0; i < 258; ++i) fromJustAhead.push_back(fromJustAhead[fromJustAhead.size() - 32765]);
  for (int i = 0; i < 258; ++i) fromItself.push_back(fromItself[fromItself.size() - 32768]);
  std::vector<uint8_t> firstWindowPart(pastOneWindow.begin(), pastOneWindow.begin() + 30000);
  std::vector<uint8_t> secondWindowPart(pastOneWindow.begin() + 30000, pastOneWindow.end());

  // A dynamic code: literals 'a' and 'b', end of block and length symbol 257 (length 3).
  std::vector<int> literals(258, 0);
  literals['a'] = literals['b'] = literals[256] = literals[257] = 2;
  std::vector<Code> literal = CanonicalCodes(literals);
  // A complete distance code of 1 to 6 bits: the 6-bit lookup of its 1-bit code looks
  // further ahead than that code and the 2-bit code after it use.
  std::vector<int> distances = {1, 2, 3, 4, 5, 6, 6};
  std::vector<Code> distance = CanonicalCodes(distances);
  std::vector<int> incompleteLiterals(258, 0);
  incompleteLiterals['a'] = 1;
  incompleteLiterals[256] = 2;
  // Codes that would decode if their counts were taken: 287 literal/length lengths ('a'
  // and the end of block, one bit each), and 31 distance lengths forming a complete code.
  std::vector<int> literals287(287, 0);
  literals287['a'] = literals287[256] = 1;
  std::vector<Code> literal287 = CanonicalCodes(literals287);
  std::vector<int> distances31(31, 5);
  distances31[0] = 4;
  std::vector<int> distances30(30, 5);
  distances30[0] = distances30[1] = 4;

  // A complete code of 1 to 9 bits with the length symbol 257 shortest: the lookup of
  // its 1-bit code takes 9 bits.
  std::vector<int> deepLiterals(258, 0);
  const int deepOrder[] = {257, 'a', 256, 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  for (int i = 0; i < 10; ++i) deepLiterals[deepOrder[i]] = i < 9 ? i + 1 : 9;
  std::vector<Code> deep = CanonicalCodes(deepLiterals);

  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    int result;
    std::vector<uint8_t> output;
  } cases[] = {
      {"empty final stored block", BitWriter().PutStoredBlock(true, {}).bytes(), 0, {}},
      {"stored block", BitWriter().PutStoredBlock(true, Bytes("stored")).bytes(), 0, Bytes("stored")},
      {"stored LEN and NLEN differ",
       BitWriter().PutBlockHeader(true, 0).AlignToByte().Put(5, 16).Put(0, 16).Put('a', 8).bytes(), 1, {}},
      {"block type 3", BitWriter().PutBlockHeader(true, 3).Put(0, 16).bytes(), 2, {}},
      {"HLIT 30: 287 literal/length lengths",
       BitWriter().PutDynamicHeader(true, literals287, {1}).PutCode(literal287['a']).PutCode(literal287[256]).bytes(),
       1, {}},
      {"HDIST 30: 31 distance lengths",
       BitWriter().PutDynamicHeader(true, literals, distances31).PutCode(literal['a']).PutCode(literal[256]).bytes(),
       1, {}},
      {"HLIT 29 and HDIST 29: the largest counts",
       BitWriter().PutDynamicHeader(true, std::vector<int>(literals287.begin(), literals287.end() - 1), distances30)
           .PutCode(literal287['a']).PutCode(literal287[256]).bytes(),
       0, Bytes("a")},
      {"fixed: literals",
       BitWriter().PutBlockHeader(true, 1).PutFixedSymbol('o').PutFixedSymbol('k').PutFixedSymbol(256).bytes(), 0,
       Bytes("ok")},
      {"fixed: literal/length code 286",
       BitWriter().PutBlockHeader(true, 1).PutFixedSymbol('a').PutFixedSymbol(286).PutFixedDistance(0).PutFixedSymbol(256).bytes(),
       1, {}},
      {"fixed: literal/length code 287",
       BitWriter().PutBlockHeader(true, 1).PutFixedSymbol('a').PutFixedSymbol(287).PutFixedDistance(0).PutFixedSymbol(256).bytes(),
       1, {}},
      {"fixed: distance code 30",
       BitWriter().PutBlockHeader(true, 1).PutFixedSymbol('a').PutFixedSymbol(257).PutFixedDistance(30).PutFixedSymbol(256).bytes(),
       1, {}},
      // two 9-bit literals put the distance code's 5 bits across a byte's end
      {"fixed: distance code 30 across a byte's end",
       BitWriter().PutBlockHeader(true, 1).PutFixedSymbol(200).PutFixedSymbol(201).PutFixedSymbol(257)
           .PutFixedDistance(30).PutFixedSymbol(256).bytes(),
       1, {}},
      {"fixed: distance code 31",
       BitWriter().PutBlockHeader(true, 1).PutFixedSymbol('a').PutFixedSymbol(257).PutFixedDistance(31).PutFixedSymbol(256).bytes(),
       1, {}},
      // length 258 is symbol 285 without extra bits; distance 1 is code 0
      {"distance 1, length 258",
       BitWriter().PutBlockHeader(true, 1).PutFixedSymbol('x').PutFixedSymbol(285).PutFixedDistance(0).PutFixedSymbol(256).bytes(),
       0, x259},
      // length 20: symbol 269, base 19, 2 extra bits; distance 50: code 11, base 49, 4 extra bits
      {"copy across the window's end",
       BitWriter().PutStoredBlock(false, nearWindowEnd).PutBlockHeader(true, 1).PutFixedSymbol(269).Put(1, 2)
           .PutFixedDistance(11).Put(1, 4).PutFixedSymbol(256).bytes(),
       0, acrossWindowEnd},
      // at window position 100, distance 150 (code 14, base 129, 6 extra bits): the source
      // starts 50 bytes before the window's end and runs on into its start
      {"source in the previous window, running into its start",
       BitWriter().PutStoredBlock(false, firstWindowPart).PutStoredBlock(false, secondWindowPart)
           .PutBlockHeader(true, 1).PutFixedSymbol(285).PutFixedDistance(14).Put(21, 6).PutFixedSymbol(256).bytes(),
       0, fromPreviousWindow},
      // distance code 29: base 24577, 13 extra bits
      {"source 3 bytes ahead in the previous window",
       BitWriter().PutStoredBlock(false, firstWindowPart).PutStoredBlock(false, secondWindowPart)
           .PutBlockHeader(true, 1).PutFixedSymbol(285).PutFixedDistance(29).Put(32765 - 24577, 13)
           .PutFixedSymbol(256).bytes(),
       0, fromJustAhead},
      {"source on the destination, 32768 back",
       BitWriter().PutStoredBlock(false, firstWindowPart).PutStoredBlock(false, secondWindowPart)
           .PutBlockHeader(true, 1).PutFixedSymbol(285).PutFixedDistance(29).Put(32768 - 24577, 13)
           .PutFixedSymbol(256).bytes(),
       0, fromItself},
      // a fresh window is zero-filled, and a distance is not checked against the output so far
      // (distance 5: code 4, base 5, 1 extra bit)
      {"distance before the stream's start",
       BitWriter().PutBlockHeader(true, 1).PutFixedSymbol('q').PutFixedSymbol(257).PutFixedDistance(4).Put(0, 1)
           .PutFixedSymbol(256).bytes(),
       0, {'q', 0, 0, 0}},
      {"dynamic: distance look-ahead beyond the last code",
       BitWriter().PutDynamicHeader(true, literals, distances).PutCode(literal['a']).PutCode(literal['b'])
           .PutCode(literal[257]).PutCode(distance[0]).PutCode(literal[256]).bytes(),
       0, Bytes("abbbb")},
      {"dynamic: no distance code, then a length",
       BitWriter().PutDynamicHeader(true, literals, {0}).PutCode(literal['a']).PutCode(literal[257]).bytes(), 1, {}},
      {"dynamic: a single 1-bit distance code",
       BitWriter().PutDynamicHeader(true, literals, {1}).PutCode(literal['a']).PutCode(literal[257]).Put(0, 1)
           .PutCode(literal[256]).bytes(),
       0, Bytes("aaaa")},
      {"dynamic: the 1-bit distance code no symbol owns, after a 1-bit length code",
       BitWriter().PutDynamicHeader(true, deepLiterals, {1}).PutCode(deep['a']).PutCode(deep[257]).Put(1, 1)
           .PutCode(deep[256]).bytes(),
       1, {}},
      {"dynamic: incomplete distance code",
       BitWriter().PutDynamicHeader(true, literals, {1, 2}).PutCode(literal[256]).bytes(), 1, {}},
      {"dynamic: incomplete literal/length code",
       BitWriter().PutDynamicHeader(true, incompleteLiterals, {1}).Put(0, 8).bytes(), 1, {}},
      {"dynamic: no literal/length code at all",
       BitWriter().PutDynamicHeader(true, std::vector<int>(257, 0), {1}).Put(0, 8).bytes(), 1, {}},
      {"dynamic: over-subscribed literal/length code",
       BitWriter().PutDynamicHeader(true, std::vector<int>(258, 1), {1}).Put(0, 8).bytes(), 2, {}},
      {"dynamic: over-subscribed code-length code",
       BitWriter().PutBlockHeader(true, 2).Put(0, 5).Put(0, 5).Put(0, 4).Put(1, 3).Put(1, 3).Put(1, 3).Put(0, 3)
           .Put(0, 32).bytes(),
       2, {}},
      {"dynamic: incomplete code-length code",
       BitWriter().PutBlockHeader(true, 2).Put(0, 5).Put(0, 5).Put(0, 4).Put(2, 3).Put(2, 3).Put(0, 3).Put(0, 3)
           .Put(0, 32).bytes(),
       1, {}},
      // 257 + 1 lengths; two 18s of 138 zeros would pass them
      {"dynamic: a repeat beyond the lengths",
       BitWriter().PutDynamicPreamble(true, 257, 1).PutCodeLengthSymbol(18).Put(127, 7).PutCodeLengthSymbol(18)
           .Put(127, 7).Put(0, 16).bytes(),
       1, {}},
      // 'a' and the end of block get one bit each, then three distance lengths of 0: a
      // last 17 of 3 zeros ends exactly at the last length, one of 4 passes it by one
      {"dynamic: a repeat ending at the last length",
       BitWriter().PutDynamicPreamble(true, 257, 3).PutCodeLengthSymbol(18).Put(97 - 11, 7).PutCodeLengthSymbol(1)
           .PutCodeLengthSymbol(18).Put(127, 7).PutCodeLengthSymbol(18).Put(20 - 11, 7).PutCodeLengthSymbol(1)
           .PutCodeLengthSymbol(17).Put(0, 3).Put(0, 1).Put(1, 1).bytes(),
       0, Bytes("a")},
      {"dynamic: a repeat one past the last length",
       BitWriter().PutDynamicPreamble(true, 257, 3).PutCodeLengthSymbol(18).Put(97 - 11, 7).PutCodeLengthSymbol(1)
           .PutCodeLengthSymbol(18).Put(127, 7).PutCodeLengthSymbol(18).Put(20 - 11, 7).PutCodeLengthSymbol(1)
           .PutCodeLengthSymbol(17).Put(1, 3).Put(0, 1).Put(1, 1).bytes(),
       1, {}},
      // 16 first (6 zeros), 18 (91 zeros), 'a' = 1, 18 (138 zeros), 18 (20 zeros), end of
      // block = 1, then one distance length of 1: 'a' is code 0, end of block code 1
      {"dynamic: a 16 before any length repeats zeros",
       BitWriter().PutDynamicPreamble(true, 257, 1).PutCodeLengthSymbol(16).Put(3, 2).PutCodeLengthSymbol(18)
           .Put(80, 7).PutCodeLengthSymbol(1).PutCodeLengthSymbol(18).Put(127, 7).PutCodeLengthSymbol(18).Put(9, 7)
           .PutCodeLengthSymbol(1).PutCodeLengthSymbol(1).Put(0, 1).Put(0, 1).Put(1, 1).bytes(),
       0, Bytes("aa")},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRun run = CheckMemoryMode(c.stream);
    EXPECT_EQ(run.result, c.result);
    if (c.result == 0) {
      EXPECT_EQ(run.output, c.output);
    }
  }
}

TEST_P(InflateTest, FailedStreamPassesNothingFromTheWindow) {
  // 100 literals, then a distance code that no symbol owns.
  BitWriter writer;
  writer.PutBlockHeader(true, 1);
  for (int i = 0; i < 100; ++i) writer.PutFixedSymbol('z');
  writer.PutFixedSymbol(257).PutFixedDistance(31).PutFixedSymbol(256);
  MemoryRun run = CheckMemoryMode(writer.bytes());
  EXPECT_EQ(run.result, 1);
  EXPECT_TRUE(run.output.empty());
}

TEST_P(InflateTest, MemoryModeBlockBound) {
  std::vector<uint8_t> data = TextLike(70000, 11);
  std::vector<uint8_t> stream = RawDeflate(data, 6, Z_DEFAULT_STRATEGY);
  MemoryRun fits = RunInMemory(stream, data.size());
  EXPECT_EQ(fits.result, 0);
  EXPECT_EQ(fits.output, data);
  // One byte short: the last window's bytes are refused and the decode is bad data.
  MemoryRun tooSmall = RunInMemory(stream, data.size() - 1);
  EXPECT_EQ(tooSmall.result, 1);
  EXPECT_EQ(tooSmall.output, std::vector<uint8_t>(data.begin(), data.begin() + 65536));
}

TEST_P(InflateTest, WindowKeepsTheBytesOfTheStreamBefore) {
  ClearSlideWindow();
  std::vector<uint8_t> first = TextLike(1000, 13);
  ASSERT_EQ(RunInMemory(RawDeflate(first, 6, Z_DEFAULT_STRATEGY), kRoomy).result, 0);
  // length 10 from distance 32768 - 990 = 31778 (code 29, base 24577, 13 extra bits):
  // window positions 990..999, the first stream's last bytes
  MemoryRun second = RunInMemory(
      BitWriter().PutBlockHeader(true, 1).PutFixedSymbol(264).PutFixedDistance(29).Put(31778 - 24577, 13)
          .PutFixedSymbol(256).bytes(),
      kRoomy);
  EXPECT_EQ(second.result, 0);
  EXPECT_EQ(second.output, std::vector<uint8_t>(first.begin() + 990, first.end()));
}

// A stream cut short must not be decoded on from the repeated last byte: the decode ends
// as bad data within a few fetches past the end, whatever the bits say.
TEST_P(InflateTest, TruncatedStreamEndsSoon) {
  const std::vector<uint8_t> runs(3 << 20, 'a');
  struct Source {
    const char* what;
    std::vector<uint8_t> stream;
  } sources[] = {
      {"long repeats, dynamic", RawDeflate(LongRepeats(3 << 20, 14), 6, Z_DEFAULT_STRATEGY)},
      {"one long run, fixed", RawDeflate(runs, 9, Z_FIXED)},
      {"one long run, rle", RawDeflate(runs, 6, Z_RLE)},
      {"stored", RawDeflate(TextLike(200000, 15), 0, Z_DEFAULT_STRATEGY)},
  };
  for (const Source& source : sources) {
    for (size_t keep : {source.stream.size() / 3, source.stream.size() / 2, source.stream.size() - 1}) {
      SCOPED_TRACE(std::string(source.what) + " cut to " + std::to_string(keep));
      std::vector<uint8_t> cut(source.stream.begin(), source.stream.begin() + keep);
      // The block bound is far above what the cut stream can honestly produce; it only
      // keeps a broken decoder from running on for ever.
      MemoryRun run = RunInMemory(cut, 16 << 20);
      EXPECT_LE(run.fetchesPastEnd, 12);
      EXPECT_LE(run.output.size(), size_t(4) << 20);
      // Cut inside the data: bad data. Cut in the last byte, the repeated byte may stand in
      // for the bits lost and end the stream; the entry's CRC then tells.
      if (keep < source.stream.size() - 1) {
        EXPECT_EQ(run.result, 1);
      }
    }
  }
}

namespace {
// One step of a crafted stream: a literal (length 0) or a match.
struct Step {
  int literal;
  int length;
  int distance;
};

// What the steps make after the bytes before, copying matches byte by byte.
std::vector<uint8_t> Apply(std::vector<uint8_t> output, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.length == 0) output.push_back(static_cast<uint8_t>(step.literal));
    for (int i = 0; i < step.length; ++i) output.push_back(output[output.size() - step.distance]);
  }
  return output;
}

// The largest of n bases not above value.
int BaseIndex(const uint16_t* base, int n, int value) {
  int i = 0;
  while (i + 1 < n && base[i + 1] <= value) ++i;
  return i;
}

// A final fixed block of the steps, after the stored bytes before (if any).
std::vector<uint8_t> FixedStream(const std::vector<uint8_t>& before, const std::vector<Step>& steps) {
  static const std::vector<Code> fixed = CanonicalCodes(FixedLiteralLengths());
  BitWriter writer;
  if (!before.empty()) writer.PutStoredBlock(false, before);
  writer.PutBlockHeader(true, 1);
  for (const Step& step : steps) {
    if (step.length == 0) {
      writer.PutCode(fixed[step.literal]);
      continue;
    }
    int l = BaseIndex(LengthBase, 29, step.length);
    int d = BaseIndex(DistanceBase, 30, step.distance);
    writer.PutCode(fixed[257 + l]).Put(step.length - LengthBase[l], LengthExtra[l]);
    writer.PutFixedDistance(d).Put(step.distance - DistanceBase[d], DistanceExtra[d]);
  }
  writer.PutCode(fixed[256]);
  return writer.bytes();
}

std::vector<Step> Literals(int n, int first) {
  std::vector<Step> steps;
  for (int i = 0; i < n; ++i) steps.push_back(Step{first + i, 0, 0});
  return steps;
}

std::vector<Step> Join(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

// Every refill size, the smallest ones splitting the stream at every offset of every code:
// the same output, the same input taken, no refill before a byte is needed (one call per
// refill and one per fetch past the end), and the output handed on a window at a time.
TEST_P(InflateTest, RefillsOfAnySize) {
  struct Source {
    const char* name;
    std::vector<uint8_t> data;
    std::vector<uint8_t> stream;
  } sources[] = {
      {"dynamic text", TextLike(70000, 21), {}},
      {"fixed repeats", LongRepeats(40000, 22), {}},
      {"huffman-only random", RandomBytes(6000, 23), {}},
      {"stored then dynamic", TextLike(5000, 24), {}},
  };
  sources[0].stream = RawDeflate(sources[0].data, 6, Z_DEFAULT_STRATEGY);
  sources[1].stream = RawDeflate(sources[1].data, 6, Z_FIXED);
  sources[2].stream = RawDeflate(sources[2].data, 6, Z_HUFFMAN_ONLY);
  std::vector<uint8_t> stored = RandomBytes(100, 25);
  sources[3].stream = Concat(BitWriter().PutStoredBlock(false, stored).bytes(),
                             RawDeflate(sources[3].data, 9, Z_DEFAULT_STRATEGY));
  sources[3].data = Concat(stored, sources[3].data);

  std::vector<size_t> sizes = {2047, 2048, 4099, 65536};
  for (size_t size = 1; size <= 70; ++size) sizes.push_back(size);
  for (const Source& source : sources) {
    MemoryRun reference = RunInMemory(source.stream, kRoomy);
    ASSERT_EQ(reference.result, 0);
    ASSERT_EQ(reference.output, source.data);
    std::vector<uint32_t> windows(source.data.size() / 32768, 32768);
    windows.push_back(source.data.size() % 32768);
    for (size_t size : sizes) {
      SCOPED_TRACE(std::string(source.name) + " refills of " + std::to_string(size));
      RefillRun run = RunWithRefills(source.stream, size);
      ASSERT_EQ(run.result, 0);
      ASSERT_EQ(run.output, source.data);
      EXPECT_EQ(run.consumed, source.stream.size());
      EXPECT_EQ(run.fetchesPastEnd, reference.fetchesPastEnd);
      EXPECT_EQ(run.refillCalls, static_cast<int>((source.stream.size() + size - 1) / size) + run.fetchesPastEnd);
      EXPECT_EQ(run.outputCalls, windows);
    }
  }
}

// Matches of every short distance with lengths around the word copies (8-byte words, three
// of them at once), each followed by literals that must land right after it.
TEST_P(InflateTest, ShortDistancesAndLengthsAroundTheWordCopy) {
  std::vector<int> lengths;
  for (int length = 3; length <= 50; ++length) lengths.push_back(length);
  for (int length : {63, 64, 65, 100, 227, 257, 258}) lengths.push_back(length);
  for (int distance = 1; distance <= 40; ++distance) {
    for (int length : lengths) {
      SCOPED_TRACE("distance " + std::to_string(distance) + " length " + std::to_string(length));
      std::vector<Step> steps = Join(Join(Literals(40, 'A'), {Step{0, length, distance}}), Literals(30, '0'));
      MemoryRun run = CheckMemoryMode(FixedStream({}, steps));
      ASSERT_EQ(run.result, 0);
      ASSERT_EQ(run.output, Apply({}, steps));
    }
  }
}

// A match may write past its end into the window's free part; copies from up to 32 KiB
// back, right after it, still read the history, also the bytes just past that match.
TEST_P(InflateTest, FarCopiesAfterAShortMatchReadTheHistory) {
  std::vector<uint8_t> before = RandomBytes(32768 + 100, 26);
  for (int distance : {32768 - 25, 32768 - 5, 32768 - 3, 32768}) {
    SCOPED_TRACE("distance " + std::to_string(distance));
    std::vector<Step> steps = Join({Step{0, 3, 10}, Step{0, 30, distance}, Step{0, 3, distance}}, Literals(40, 'a'));
    MemoryRun run = CheckMemoryMode(FixedStream(before, steps));
    ASSERT_EQ(run.result, 0);
    ASSERT_EQ(run.output, Apply(before, steps));
  }
}

// The next stream sees the window as one circular 32 KiB window holds it: this stream's
// bytes where they were written, the older bytes after them, and nothing a copy wrote past
// the stream's last byte.
TEST_P(InflateTest, NextStreamSeesTheWindowAsTheStreamLeftIt) {
  ClearSlideWindow();
  std::vector<uint8_t> first = FixedStream({}, {Step{'q', 0, 0}, Step{0, 10, 1}});
  MemoryRun run = RunInMemory(Concat(first, std::vector<uint8_t>(64, 0x5A)), kRoomy);
  ASSERT_EQ(run.result, 0);
  ASSERT_EQ(run.output, std::vector<uint8_t>(11, 'q'));
  // From window position 0, 32763 back is position 5: six of the q's, then zeros.
  MemoryRun next = RunInMemory(FixedStream({}, {Step{0, 20, 32763}}), kRoomy);
  ASSERT_EQ(next.result, 0);
  std::vector<uint8_t> expected(6, 'q');
  expected.resize(20, 0);
  EXPECT_EQ(next.output, expected);
}

// Codes of 15 bits for the length and distance symbols with the most extra bits, both with
// all extra bits set and clear: a table step gives the base, the code's bits and the extra
// bits, up to 28 bits for one distance.
TEST_P(InflateTest, LongestCodesWithTheMostExtraBits) {
  const std::vector<uint8_t> before = RandomBytes(32768 + 300, 27);
  std::vector<Step> steps;
  for (int round = 0; round < 3; ++round) {
    for (const Step& match : {Step{0, 258, 32768}, Step{0, 227, 16385}, Step{0, 258, 100}, Step{0, 257, 24576}})
      steps.push_back(match);
    for (int i = 0; i < 40; ++i) steps.push_back(Step{i % 2 ? 'l' : 'a', 0, 0});
  }
  MemoryRun run = CheckMemoryMode(LongestCodesStream(before, 3));
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.output, Apply(before, steps));
}

namespace {
// Pages of which the last is made inaccessible: a stream copied to end right before it
// ends in a fault at the first byte read past its end.
class GuardedInput {
 public:
  explicit GuardedInput(size_t length) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_ = (length + page - 1) / page * page + page;
    base_ = static_cast<uint8_t*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base_ == MAP_FAILED) base_ = nullptr;
    if (base_ && mprotect(base_ + size_ - page, page, PROT_NONE) != 0) {
      munmap(base_, size_);
      base_ = nullptr;
    }
    end_ = base_ ? base_ + size_ - page : nullptr;
  }
  ~GuardedInput() {
    if (base_) munmap(base_, size_);
  }
  // Copies the bytes to end at the guard; returns where they start.
  const uint8_t* Place(const std::vector<uint8_t>& bytes) {
    uint8_t* start = end_ - bytes.size();
    std::copy(bytes.begin(), bytes.end(), start);
    return start;
  }
  bool ok() const { return base_ != nullptr; }

 private:
  uint8_t* base_ = nullptr;
  uint8_t* end_ = nullptr;
  size_t size_ = 0;
};
}  // namespace

TEST_P(InflateTest, FastLoopNeverReadsPastTheStreamsLastByte) {
  // Memory mode hands the decoder exactly the stream: the fast loop must leave while its
  // margin of input remains, and the careful loop must not look past the last byte.
  std::vector<std::vector<uint8_t>> streams;
  for (const Kind& kind : kKinds)
    for (int level : {1, 6, 9}) streams.push_back(RawDeflate(kind.make(3 * 32768 + 5, 11), level, Z_DEFAULT_STRATEGY));
  streams.push_back(RawDeflate(TextLike(70000, 5), 6, Z_FIXED));
  streams.push_back(RawDeflate(RandomBytes(40000, 9), 0, Z_DEFAULT_STRATEGY));  // stored blocks
  streams.push_back(RawDeflate({}, 9, Z_DEFAULT_STRATEGY));
  for (size_t i = 0; i < streams.size(); ++i) {
    SCOPED_TRACE(i);
    GuardedInput guarded(streams[i].size());
    ASSERT_TRUE(guarded.ok());
    const uint8_t* stream = guarded.Place(streams[i]);
    PrepareDecoder();
    ClearSlideWindow();
    std::vector<uint8_t> block(kRoomy);
    uint32_t written = 0;
    int result = InflateInMemory(stream, static_cast<uint32_t>(streams[i].size()), block.data(),
                                 static_cast<uint32_t>(block.size()), &written);
    InputCursor = nullptr;
    InputCount = 0;
    EXPECT_EQ(result, 0);
    ClearSlideWindow();
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + written), RunInMemory(streams[i], kRoomy).output);
  }
}

namespace {
// One symbol of a crafted stream with the longest codes: a literal, or a match given by its
// length symbol and distance code with the values of their extra bits.
struct Symbol {
  int literal;  // -1 for a match
  int lengthSymbol, lengthExtra, distanceCode, distanceExtra;
};

Symbol Lit(int byte) { return Symbol{byte, 0, 0, 0, 0}; }

// The literal/length code of LongestCodesStream: 'a' 1 bit, end of block 2, 'b' 3, 257 4,
// 'c'..'h' 5..10 ('h' fills a first-level entry), 'i'..'l' 11..14 (sub-tables), 284 and
// 285 15 bits; distance codes 0..13 of 1..14 bits, 28 and 29 of 15 bits.
std::vector<int> LongestLiteralLengths() {
  const int order[] = {'a', 256, 'b', 257, 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 284, 285};
  std::vector<int> lengths(286, 0);
  for (int i = 0; i < 16; ++i) lengths[order[i]] = i < 14 ? i + 1 : 15;
  return lengths;
}

std::vector<int> LongestDistanceLengths() {
  std::vector<int> lengths(30, 0);
  for (int i = 0; i < 14; ++i) lengths[i] = i + 1;
  lengths[28] = lengths[29] = 15;
  return lengths;
}

// `before` stored, then one dynamic block of the symbols in the code above; *output gets
// what it inflates to, the matches copied byte by byte.
std::vector<uint8_t> LongestCodeSymbols(const std::vector<uint8_t>& before, const std::vector<Symbol>& symbols,
                                        std::vector<uint8_t>* output) {
  std::vector<int> literalLengths = LongestLiteralLengths(), distanceLengths = LongestDistanceLengths();
  std::vector<Code> literal = CanonicalCodes(literalLengths), distance = CanonicalCodes(distanceLengths);
  BitWriter writer;
  writer.PutStoredBlock(false, before).PutDynamicHeader(true, literalLengths, distanceLengths);
  *output = before;
  for (const Symbol& symbol : symbols) {
    if (symbol.literal >= 0) {
      writer.PutCode(literal[symbol.literal]);
      output->push_back(static_cast<uint8_t>(symbol.literal));
      continue;
    }
    int l = symbol.lengthSymbol - 257, d = symbol.distanceCode;
    writer.PutCode(literal[symbol.lengthSymbol]).Put(symbol.lengthExtra, LengthExtra[l]);
    writer.PutCode(distance[d]).Put(symbol.distanceExtra, DistanceExtra[d]);
    int length = LengthBase[l] + symbol.lengthExtra, back = DistanceBase[d] + symbol.distanceExtra;
    for (int i = 0; i < length; ++i) output->push_back((*output)[output->size() - back]);
  }
  writer.PutCode(literal[256]);
  return writer.bytes();
}
}  // namespace

// Runs of up to four literals of every width (1 bit, the first level's full 10 bits, 14
// bits through a sub-table) in every order, each run before the longest match codes with
// the most extra bits and before a 4-bit length code: three literals and a match taken
// from one refill must leave the bits exactly where the next code starts.
TEST_P(InflateTest, LiteralRunsOfEveryWidthBeforeTheLongestMatchCodes) {
  const std::vector<uint8_t> before = RandomBytes(32768 + 300, 28);
  const int kinds[] = {'a', 'h', 'l'};
  const Symbol longMatch = {-1, 284, 30, 29, 8191};  // 257 from 32768 back: 15 + 5 and 15 + 13 bits
  const Symbol shortMatch = {-1, 257, 0, 13, 5};     // 3 from 102 back: 4 and 14 + 5 bits
  std::vector<Symbol> symbols;
  for (int count = 0; count <= 4; ++count) {
    int patterns = 1;
    for (int i = 0; i < count; ++i) patterns *= 3;
    for (int pattern = 0; pattern < patterns; ++pattern) {
      for (const Symbol& match : {longMatch, shortMatch}) {
        for (int i = 0, rest = pattern; i < count; ++i, rest /= 3) symbols.push_back(Lit(kinds[rest % 3]));
        symbols.push_back(match);
      }
    }
  }
  std::vector<uint8_t> expected;
  MemoryRun run = CheckMemoryMode(LongestCodeSymbols(before, symbols, &expected));
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.output, expected);
}

// A distance code no symbol owns after literals: the decode fails there, having taken the
// input the careful loop takes. With fixed codes after 0 to 4 literals of 8 and 9 bits
// (rounds of three literals end before the length or after it). With a dynamic code after
// 0 to 6 one-bit literals, its header at each bit offset of a byte: the length code then
// also starts among the bits fetched before the fast loop began.
TEST_P(InflateTest, DistanceCodeNoSymbolOwnsAfterLiterals) {
  for (int literals = 0; literals <= 4; ++literals) {
    for (int lengthSymbol : {257, 284}) {
      for (int literal : {int{'a'}, 200}) {  // 8- and 9-bit fixed codes
        SCOPED_TRACE("fixed: " + std::to_string(literals) + " literals " + std::to_string(literal) +
                     " length symbol " + std::to_string(lengthSymbol));
        BitWriter writer;
        writer.PutBlockHeader(true, 1);
        for (int i = 0; i < literals; ++i) writer.PutFixedSymbol(literal);
        writer.PutFixedSymbol(lengthSymbol).Put(lengthSymbol == 284 ? 17 : 0, lengthSymbol == 284 ? 5 : 0);
        writer.PutFixedDistance(30).PutFixedSymbol(256);
        MemoryRun run = CheckMemoryMode(writer.bytes());
        EXPECT_EQ(run.result, 1);
        EXPECT_TRUE(run.output.empty());
      }
    }
  }
  // 'a' 1 bit, 257 2 bits, the end of block and 'b' 3 bits; one 1-bit distance code, so
  // that the distance bit 1 belongs to no symbol.
  std::vector<int> lengths(258, 0);
  lengths['a'] = 1;
  lengths[257] = 2;
  lengths[256] = lengths['b'] = 3;
  std::vector<Code> code = CanonicalCodes(lengths);
  for (int offset = 0; offset < 8; ++offset) {
    for (int literals = 0; literals <= 6; ++literals) {
      SCOPED_TRACE("dynamic: offset " + std::to_string(offset) + ", " + std::to_string(literals) + " literals");
      BitWriter writer;
      writer.PutBlockHeader(false, 1);  // 9-bit literals move the next block's header
      for (int i = 0; i < offset; ++i) writer.PutFixedSymbol(200);
      writer.PutFixedSymbol(256).PutDynamicHeader(true, lengths, {1});
      for (int i = 0; i < literals; ++i) writer.PutCode(code['a']);
      writer.PutCode(code[257]).Put(1, 1).PutCode(code[256]);
      MemoryRun run = CheckMemoryMode(writer.bytes());
      EXPECT_EQ(run.result, 1);
      EXPECT_TRUE(run.output.empty());
    }
  }
}

// Two literals and a short match over and over, shifted by 0 to 23 bytes, so that the
// fast loop's last round ends on each of the bytes before its window limit: the careful
// loop takes over where it stopped, up to the window's end and past it.
TEST_P(InflateTest, LiteralsAndShortMatchesUpToTheWindowsEnd) {
  for (int lead = 0; lead < 24; ++lead) {
    SCOPED_TRACE("lead " + std::to_string(lead));
    std::vector<Step> steps = Literals(8 + lead, 'A');
    while (steps.size() < 33000) {
      steps.push_back(Step{'x', 0, 0});
      steps.push_back(Step{'y', 0, 0});
      steps.push_back(Step{0, 3 + static_cast<int>(steps.size() % 5), 8});
    }
    MemoryRun run = CheckMemoryMode(FixedStream({}, steps));
    ASSERT_EQ(run.result, 0);
    ASSERT_EQ(run.output, Apply({}, steps));
  }
}
