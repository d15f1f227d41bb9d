// A payload past 4 GiB unzipped by the stub under Wine without a window: one entry of
// 4.5 GiB of zeros, whose sizes only its Zip64 fields hold, beside a small file, so the
// total passes 4 GiB as well. The archive is a repeated Deflate chunk of a few MB; the
// unzipped files are checked by size and CRC-32 and removed.
#include <gtest/gtest.h>
#include <stdio.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "dialog_runs.h"
#include "stub_runs.h"
#include "wine_bed.h"

namespace {
uint32_t FileCrc(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> block(1 << 20);
  uLong crc = crc32(0, nullptr, 0);
  while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)
    crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(file.gcount()));
  return static_cast<uint32_t>(crc);
}
}  // namespace

TEST(LargePayload, AnEntryPast4GiBUnzipsSilentlyWithItsSizeAndCrc) {
  const uint64_t size = uint64_t{9} << 29;  // 4.5 GiB
  TestEntry zeros = MakeZerosEntry("data/zeros.bin", size);
  std::string exe = WriteSelfExtractor("large.exe", {MakeEntry("readme.txt", "Large payload.\n"), zeros});
  std::string out = FreshRunPath("large out");
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(RunDialogScenario(StartLine(exe, " /silent /auto " + ConvertToWinePath(out)) + "no-window 1800000\nexit\n"),
            "no window\nexit 0\n");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  printf("the stub unzipped 4.5 GiB in %.1f s\n", seconds);
  EXPECT_EQ(ReadFileText(out + "/readme.txt"), "Large payload.\n");
  std::error_code error;
  EXPECT_EQ(std::filesystem::file_size(out + "/data/zeros.bin", error), size) << error.message();
  EXPECT_EQ(FileCrc(out + "/data/zeros.bin"), *zeros.crc);
  std::filesystem::remove_all(out);
  std::filesystem::remove(exe);
}
