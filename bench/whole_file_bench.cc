// The start-up check of the whole file on a 300 MB self-extractor: the stub's PE checksum
// pass (WholeFileChecksumHolds, 64 KiB reads) against a plain read of the same file in the
// same blocks and against one CRC-32 pass, which the extraction takes over every byte
// anyway. The file stays in the page cache between runs: the figures are the check's own
// cost, not the disk's. Prints seconds, MB/s and the ratios.
#include <stdio.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "bench_timer.h"
#include "builder/pe/pe_checksum.h"
#include "builder/sfx/stub_image.h"
#include "decode/crc32.h"
#include "image/whole_file_check.h"
#include "platform/win32.h"

namespace {
const size_t kPayload = 300u << 20;
const UINT kBlock = 0x10000;
const int kRuns = 5;

std::string WriteSealedFile() {
  std::vector<uint8_t> file(StubImage, StubImage + StubImageSize);
  std::mt19937 random(3);
  file.reserve(file.size() + kPayload);
  for (size_t i = 0; i < kPayload; i += 4) {
    uint32_t word = random();
    for (int b = 0; b < 4; ++b) file.push_back(static_cast<uint8_t>(word >> (8 * b)));
  }
  std::string error;
  if (!SealPeChecksum(&file, &error)) fprintf(stderr, "%s\n", error.c_str());
  std::string path = "/tmp/tarvex-whole-file-bench.exe";
  FILE* out = fopen(path.c_str(), "wb");
  fwrite(file.data(), 1, file.size(), out);
  fclose(out);
  return path;
}

template <typename Pass>
double Time(const std::string& path, Pass pass) {
  return BestSeconds(kRuns, [&] {
    HFILE file = _lopen(path.c_str(), OF_READ);
    pass(file);
    _lclose(file);
  });
}
}  // namespace

int main() {
  BuildCrcTable();
  const std::string path = WriteSealedFile();
  std::vector<uint8_t> block(kBlock);
  bool holds = false;
  double check = Time(path, [&](HFILE file) { holds = WholeFileChecksumHolds(file, nullptr); });
  double read = Time(path, [&](HFILE file) {
    while (_lread(file, block.data(), kBlock) == kBlock) {
    }
  });
  double crc = Time(path, [&](HFILE file) {
    RunningCrc = 0xFFFFFFFF;
    UINT got;
    while ((got = _lread(file, block.data(), kBlock)) > 0 && got != static_cast<UINT>(HFILE_ERROR))
      CrcUpdate(block.data(), got);
  });
  const double megabytes = (kPayload + StubImageSize) / 1e6;
  printf("whole-file check of %.0f MB: %.3f s (%.0f MB/s)%s\n", megabytes, check, megabytes / check,
         holds ? "" : "  THE CHECK FAILED");
  printf("plain read in 64 KiB blocks: %.3f s (%.0f MB/s); check / read %.2f\n", read, megabytes / read, check / read);
  printf("read and CRC-32:            %.3f s (%.0f MB/s); check / CRC pass %.2f\n", crc, megabytes / crc,
         check / crc);
  unlink(path.c_str());
  return holds ? 0 : 1;
}
