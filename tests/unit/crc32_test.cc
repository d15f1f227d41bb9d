// CRC-32: published check values, table entries, chunking, and agreement with zlib, also
// around the runs that the sliced update folds in lanes. Each runs with both updates: the
// host's (libdeflate) and the stub's (the sliced tables, called directly).
#include "decode/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {
using Update = void (*)(const uint8_t*, uint32_t);

struct NamedUpdate {
  const char* name;
  Update update;
};
const NamedUpdate kUpdates[] = {{"Host", CrcUpdate}, {"Stub", CrcUpdateSliced}};
void PrintTo(const NamedUpdate& update, std::ostream* out) { *out << update.name; }

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data(n);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  return data;
}
}  // namespace

class Crc32Update : public testing::TestWithParam<NamedUpdate> {
 protected:
  void SetUp() override { BuildCrcTable(); }

  // The CRC of data fed in the given chunks and then the rest, as callers run it: preset
  // to all ones, complemented at the end.
  uint32_t Crc(const uint8_t* data, size_t size, const std::vector<size_t>& chunks = {}) {
    RunningCrc = 0xFFFFFFFF;
    size_t at = 0;
    for (size_t chunk : chunks) {
      GetParam().update(data + at, static_cast<uint32_t>(chunk));
      at += chunk;
    }
    GetParam().update(data + at, static_cast<uint32_t>(size - at));
    return ~RunningCrc;
  }
  uint32_t Crc(const std::vector<uint8_t>& data, const std::vector<size_t>& chunks = {}) {
    return Crc(data.data(), data.size(), chunks);
  }
};

INSTANTIATE_TEST_SUITE_P(Updates, Crc32Update, testing::ValuesIn(kUpdates),
                         [](const testing::TestParamInfo<NamedUpdate>& info) { return info.param.name; });

TEST_P(Crc32Update, PublishedCheckValues) {
  struct Case {
    std::string input;
    uint32_t crc;
  } cases[] = {
      {"", 0x00000000},
      {"a", 0xE8B7BE43},
      {"123456789", 0xCBF43926},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339},
  };
  for (const Case& c : cases) EXPECT_EQ(Crc(Bytes(c.input)), c.crc) << '"' << c.input << '"';
}

TEST(Crc32, TableEntries) {
  BuildCrcTable();
  EXPECT_EQ(CrcTable[0], 0u);
  EXPECT_EQ(CrcTable[1], 0x77073096u);
  EXPECT_EQ(CrcTable[128], 0xEDB88320u);
  EXPECT_EQ(CrcTable[255], 0x2D02EF8Du);
  const z_crc_t* reference = get_crc_table();
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(CrcTableEntry(i), reference[i]) << i;
}

// An empty call, even with no buffer (a null buffer restarts libdeflate's CRC), and a
// call from a register other than the preset one.
TEST_P(Crc32Update, ContinuesFromTheAccumulator) {
  RunningCrc = 0x12345678;
  GetParam().update(nullptr, 0);
  EXPECT_EQ(RunningCrc, 0x12345678u);
  std::vector<uint8_t> data = RandomBytes(5000, 3);
  uint32_t half = static_cast<uint32_t>(crc32(0, data.data(), 2500));
  RunningCrc = ~half;
  GetParam().update(data.data() + 2500, 2500);
  EXPECT_EQ(~RunningCrc, crc32(0, data.data(), 5000));
}

TEST_P(Crc32Update, ChunksOfAnySizeGiveTheSameResult) {
  std::vector<uint8_t> data = RandomBytes(10000, 1);
  const uint32_t whole = Crc(data);
  const std::vector<std::vector<size_t>> splits = {
      {1}, {2047, 1}, {2048, 2048, 2048}, {1, 1, 1, 1, 9995}, {5000, 0, 4999}, {9999}};
  for (const auto& split : splits) EXPECT_EQ(Crc(data, split), whole);
}

TEST_P(Crc32Update, AgreesWithZlibOnRandomData) {
  for (size_t n : {1u, 7u, 8u, 9u, 63u, 64u, 1000u, 65537u}) {
    std::vector<uint8_t> data = RandomBytes(n, static_cast<unsigned>(n));
    EXPECT_EQ(Crc(data), crc32(0, data.data(), static_cast<uInt>(n))) << n;
  }
}

// Long runs are folded in three lanes of 680 bytes that are joined afterwards; lengths
// around those runs, from unaligned starts, must give zlib's result too.
TEST_P(Crc32Update, AgreesWithZlibAroundTheLaneRuns) {
  std::vector<uint8_t> data = RandomBytes(8200, 9);
  for (size_t offset : {0u, 1u, 3u, 7u}) {
    for (size_t n : {2039u, 2040u, 2041u, 2047u, 2048u, 4080u, 4087u, 6120u, 8192u}) {
      EXPECT_EQ(Crc(data.data() + offset, n), crc32(0, data.data() + offset, static_cast<uInt>(n)))
          << offset << " " << n;
    }
  }
}
