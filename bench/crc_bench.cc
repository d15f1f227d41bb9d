// CRC-32 throughput: ours (CrcUpdate) against zlib's crc32 over the same bytes, once in
// the 2048-byte calls of extraction and once in 1 MiB calls. Prints MB/s and the ratio.
#include <stdio.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "bench_timer.h"
#include "decode/crc32.h"

namespace {
const size_t kTotal = 256 << 20;  // bytes folded per run
const int kRuns = 7;

void Compare(const std::vector<uint8_t>& data, size_t chunk) {
  uint32_t ours = 0, theirs = 0;
  double oursSeconds = BestSeconds(kRuns, [&] {
    RunningCrc = 0xFFFFFFFF;
    for (size_t done = 0; done < kTotal; done += data.size())
      for (size_t at = 0; at < data.size(); at += chunk) CrcUpdate(data.data() + at, static_cast<uint32_t>(chunk));
    ours = ~RunningCrc;
  });
  double zlibSeconds = BestSeconds(kRuns, [&] {
    uLong crc = crc32(0, nullptr, 0);
    for (size_t done = 0; done < kTotal; done += data.size())
      for (size_t at = 0; at < data.size(); at += chunk) crc = crc32(crc, data.data() + at, static_cast<uInt>(chunk));
    theirs = static_cast<uint32_t>(crc);
  });
  double oursRate = kTotal / oursSeconds / 1e6, zlibRate = kTotal / zlibSeconds / 1e6;
  printf("crc32 %7zu-byte calls: ours %8.1f MB/s  zlib %8.1f MB/s  ratio %.2f%s\n", chunk, oursRate, zlibRate,
         oursRate / zlibRate, ours == theirs ? "" : "  RESULTS DIFFER");
}
}  // namespace

int main() {
  BuildCrcTable();
  std::vector<uint8_t> data(1 << 20);
  std::mt19937 random(1);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  Compare(data, 2048);
  Compare(data, 1 << 20);
  return 0;
}
