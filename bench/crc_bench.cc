// CRC-32 throughput: the host's update (CrcUpdate, libdeflate) and the stub's (the sliced
// tables, CrcUpdateSliced) against zlib's crc32 over the same bytes, once in the
// 2048-byte calls of extraction and once in 1 MiB calls. Prints MB/s and the ratios.
#include <stdio.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "bench_timer.h"
#include "decode/crc32.h"

namespace {
const size_t kTotal = 256 << 20;  // bytes folded per run
const int kRuns = 7;

double OursSeconds(const std::vector<uint8_t>& data, size_t chunk, void (*update)(const uint8_t*, uint32_t),
                   uint32_t* crc) {
  return BestSeconds(kRuns, [&] {
    RunningCrc = 0xFFFFFFFF;
    for (size_t done = 0; done < kTotal; done += data.size())
      for (size_t at = 0; at < data.size(); at += chunk) update(data.data() + at, static_cast<uint32_t>(chunk));
    *crc = ~RunningCrc;
  });
}

void Compare(const std::vector<uint8_t>& data, size_t chunk) {
  uint32_t host = 0, stub = 0, theirs = 0;
  double hostSeconds = OursSeconds(data, chunk, CrcUpdate, &host);
  double stubSeconds = OursSeconds(data, chunk, CrcUpdateSliced, &stub);
  double zlibSeconds = BestSeconds(kRuns, [&] {
    uLong crc = crc32(0, nullptr, 0);
    for (size_t done = 0; done < kTotal; done += data.size())
      for (size_t at = 0; at < data.size(); at += chunk) crc = crc32(crc, data.data() + at, static_cast<uInt>(chunk));
    theirs = static_cast<uint32_t>(crc);
  });
  double hostRate = kTotal / hostSeconds / 1e6, stubRate = kTotal / stubSeconds / 1e6,
         zlibRate = kTotal / zlibSeconds / 1e6;
  printf("crc32 %7zu-byte calls: host %8.1f MB/s  stub %8.1f MB/s  zlib %8.1f MB/s  host/zlib %.2f  stub/zlib %.2f%s\n",
         chunk, hostRate, stubRate, zlibRate, hostRate / zlibRate, stubRate / zlibRate,
         host == theirs && stub == theirs ? "" : "  RESULTS DIFFER");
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
