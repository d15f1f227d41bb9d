// CRC-32: published check values, table entries, chunking, and agreement with zlib, also
// around the runs that the update folds in lanes.
#include "decode/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {
uint32_t Crc(const std::vector<uint8_t>& data, const std::vector<size_t>& chunks = {}) {
  BuildCrcTable();
  RunningCrc = 0xFFFFFFFF;
  size_t at = 0;
  for (size_t chunk : chunks) {
    CrcUpdate(data.data() + at, static_cast<uint32_t>(chunk));
    at += chunk;
  }
  CrcUpdate(data.data() + at, static_cast<uint32_t>(data.size() - at));
  return ~RunningCrc;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data(n);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  return data;
}
}  // namespace

TEST(Crc32, PublishedCheckValues) {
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

TEST(Crc32, ZeroLengthLeavesTheAccumulator) {
  BuildCrcTable();
  RunningCrc = 0x12345678;
  CrcUpdate(nullptr, 0);
  EXPECT_EQ(RunningCrc, 0x12345678u);
}

TEST(Crc32, ChunksOfAnySizeGiveTheSameResult) {
  std::vector<uint8_t> data = RandomBytes(10000, 1);
  const uint32_t whole = Crc(data);
  const std::vector<std::vector<size_t>> splits = {
      {1}, {2047, 1}, {2048, 2048, 2048}, {1, 1, 1, 1, 9995}, {5000, 0, 4999}, {9999}};
  for (const auto& split : splits) EXPECT_EQ(Crc(data, split), whole);
}

TEST(Crc32, AgreesWithZlibOnRandomData) {
  for (size_t n : {1u, 7u, 8u, 9u, 63u, 64u, 1000u, 65537u}) {
    std::vector<uint8_t> data = RandomBytes(n, static_cast<unsigned>(n));
    EXPECT_EQ(Crc(data), crc32(0, data.data(), static_cast<uInt>(n))) << n;
  }
}

// Long runs are folded in three lanes of 680 bytes that are joined afterwards; lengths
// around those runs, from unaligned starts, must give zlib's result too.
TEST(Crc32, AgreesWithZlibAroundTheLaneRuns) {
  std::vector<uint8_t> data = RandomBytes(8200, 9);
  for (size_t offset : {0u, 1u, 3u, 7u}) {
    for (size_t n : {2039u, 2040u, 2041u, 2047u, 2048u, 4080u, 4087u, 6120u, 8192u}) {
      BuildCrcTable();
      RunningCrc = 0xFFFFFFFF;
      CrcUpdate(data.data() + offset, static_cast<uint32_t>(n));
      EXPECT_EQ(~RunningCrc, crc32(0, data.data() + offset, static_cast<uInt>(n))) << offset << " " << n;
    }
  }
}
