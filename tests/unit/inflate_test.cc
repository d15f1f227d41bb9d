// Inflate: byte for byte against zlib in both modes, input split across refills at every
// boundary, crafted streams for every result code and the subtle copies, the memory-mode
// bound, and a stream that runs out of input.
#include "decode/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "extract/archive_input.h"
#include "extract/output_staging.h"
#include "unit/bit_writer.h"
#include "unit/decode_harness.h"

namespace {
const size_t kRoomy = 1 << 20;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Decodes in memory, once with exactly the stream and once followed by other bytes (so
// that the fast loop runs up to the last block's end), and checks what must not depend
// on that: the result, the output, and the input taken.
MemoryRun CheckMemoryMode(const std::vector<uint8_t>& stream, size_t capacity = kRoomy) {
  ClearSlideWindow();
  MemoryRun exact = RunInMemory(stream, capacity);
  ClearSlideWindow();
  MemoryRun padded = RunInMemory(Concat(stream, std::vector<uint8_t>(64, 0xA5)), capacity);
  EXPECT_EQ(padded.result, exact.result);
  EXPECT_EQ(padded.output, exact.output);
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

TEST(Inflate, MatchesZlibForEveryLevelAndStrategy) {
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

TEST(Inflate, MemoryModeAtWindowAndBatchSizes) {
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

TEST(Inflate, FileModeWritesFullBatchesAndKeepsTheTailStaged) {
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
TEST(Inflate, InputSplitAcrossRefillsAtEveryBoundary) {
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

TEST(Inflate, CraftedStreams) {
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

TEST(Inflate, FailedStreamPassesNothingFromTheWindow) {
  // 100 literals, then a distance code that no symbol owns.
  BitWriter writer;
  writer.PutBlockHeader(true, 1);
  for (int i = 0; i < 100; ++i) writer.PutFixedSymbol('z');
  writer.PutFixedSymbol(257).PutFixedDistance(31).PutFixedSymbol(256);
  MemoryRun run = CheckMemoryMode(writer.bytes());
  EXPECT_EQ(run.result, 1);
  EXPECT_TRUE(run.output.empty());
}

TEST(Inflate, MemoryModeBlockBound) {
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

TEST(Inflate, WindowKeepsTheBytesOfTheStreamBefore) {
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
TEST(Inflate, TruncatedStreamEndsSoon) {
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
