// Inflate throughput on the same streams: ours in file mode (entry data read through
// FillInput's refills, output through the staging into RunningCrc and /dev/null) and in
// memory mode (InflateInMemory into one block), against zlib's raw inflate (also with its
// crc32 over the output, as an extractor built on zlib runs it) and libdeflate's, each
// into one memory block. Output MB/s over the thread's CPU time (the machines it runs on
// are shared, and time spent waiting for a core is not the decoder's), the median of
// interleaved runs, and the ratios. An argument (text, repeats, binary, random) runs that
// data set alone.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>

#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/inflate.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "extract/output_staging.h"
#include "platform/win32.h"
#include "unit/raw_deflate.h"

namespace {
const size_t kSize = 16 << 20;
const int kRuns = 9;

std::vector<uint8_t> Repeats(size_t n, std::mt19937* random) {
  std::vector<uint8_t> data;
  while (data.size() < n) {
    size_t run = 1 + (*random)() % 600;
    if ((*random)() % 3 == 0 || data.size() < 64) {
      data.insert(data.end(), run, static_cast<uint8_t>((*random)()));
    } else {
      size_t distance = 1 + (*random)() % (data.size() < 32768 ? data.size() : 32768);
      for (size_t i = 0; i < run; ++i) data.push_back(data[data.size() - distance]);
    }
  }
  data.resize(n);
  return data;
}

std::vector<uint8_t> Binary(size_t n, std::mt19937* random) {
  // Records of slowly growing little-endian numbers, small codes and some noise.
  std::vector<uint8_t> data;
  uint32_t counter = 0;
  while (data.size() < n) {
    counter += (*random)() % 300;
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(counter >> (8 * i)));
    data.push_back(static_cast<uint8_t>((*random)() % 7));
    data.push_back(static_cast<uint8_t>((*random)() % 2 ? 0 : (*random)()));
    data.push_back(0);
    data.push_back(static_cast<uint8_t>('A' + (*random)() % 4));
  }
  data.resize(n);
  return data;
}

std::vector<uint8_t> Random(size_t n, std::mt19937* random) {
  std::vector<uint8_t> data(n);
  for (auto& b : data) b = static_cast<uint8_t>((*random)());
  return data;
}

// Ours, in file mode, as an entry's extraction runs it.
uint32_t InflateOurs(HFILE archive, uint32_t size) {
  ArchiveFile = archive;
  SeekArchive(0);
  CurrentEntry.remaining = size;
  InputCount = 0;
  RunningCrc = 0xFFFFFFFF;
  CurrentEntry.outputCursor = OutputBuffer;
  CurrentEntry.outputCount = 0;
  CurrentEntry.outputLeft = 0xFFFFFFFF;
  DecodeIo.refillInput = FillInput;
  DecodeIo.takeOutput = StageOutput;
  if (Inflate() != kInflateOk) {
    fprintf(stderr, "our decoder failed\n");
    exit(1);
  }
  CrcUpdate(OutputBuffer, static_cast<uint32_t>(CurrentEntry.outputCount));
  _lwrite(CurrentEntry.outputFile, reinterpret_cast<LPCSTR>(OutputBuffer), static_cast<UINT>(CurrentEntry.outputCount));
  return ~RunningCrc;
}

// Ours in memory mode, as the stored texts are decoded.
void InflateOursInMemory(const std::vector<uint8_t>& stream, std::vector<uint8_t>* out) {
  uint32_t written = 0;
  if (InflateInMemory(stream.data(), static_cast<uint32_t>(stream.size()), out->data(),
                      static_cast<uint32_t>(out->size()), &written) != kInflateOk ||
      written != out->size()) {
    fprintf(stderr, "our decoder failed in memory mode\n");
    exit(1);
  }
}

void InflateLibdeflate(libdeflate_decompressor* decompressor, const std::vector<uint8_t>& stream,
                       std::vector<uint8_t>* out) {
  if (libdeflate_deflate_decompress(decompressor, stream.data(), stream.size(), out->data(), out->size(),
                                    nullptr) != LIBDEFLATE_SUCCESS) {
    fprintf(stderr, "libdeflate failed\n");
    exit(1);
  }
}

template <typename Body>
double CpuSeconds(Body body) {
  timespec start, end;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  body();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
}

double Median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

void InflateZlib(const std::vector<uint8_t>& stream, std::vector<uint8_t>* out) {
  z_stream z = {};
  inflateInit2(&z, -15);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out->data();
  z.avail_out = static_cast<uInt>(out->size());
  if (inflate(&z, Z_FINISH) != Z_STREAM_END) {
    fprintf(stderr, "zlib failed\n");
    exit(1);
  }
  inflateEnd(&z);
}

const char* Only = nullptr;  // the one data set to run, from the command line

void Compare(const char* name, const std::vector<uint8_t>& data, int level) {
  if (Only && strcmp(Only, name) != 0) return;
  std::vector<uint8_t> stream = RawDeflate(data.data(), data.size(), level);
  char path[] = "/tmp/tarvex-bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0 || write(fd, stream.data(), stream.size()) != static_cast<ssize_t>(stream.size())) exit(1);
  close(fd);
  HFILE archive = _lopen(path, OF_READ);

  uint32_t crc = 0;
  std::vector<uint8_t> out(data.size()), memoryOut(data.size()), libdeflateOut(data.size());
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::vector<double> file, memory, zlib, zlibCrc, libdeflate;
  uLong zlibCrcValue = 0;
  for (int round = 0; round < kRuns; ++round) {  // interleaved, so that all see the same noise
    file.push_back(CpuSeconds([&] { crc = InflateOurs(archive, static_cast<uint32_t>(stream.size())); }));
    memory.push_back(CpuSeconds([&] { InflateOursInMemory(stream, &memoryOut); }));
    zlib.push_back(CpuSeconds([&] { InflateZlib(stream, &out); }));
    zlibCrc.push_back(CpuSeconds([&] {
      InflateZlib(stream, &out);
      zlibCrcValue = crc32(0, out.data(), static_cast<uInt>(out.size()));
    }));
    libdeflate.push_back(CpuSeconds([&] { InflateLibdeflate(decompressor, stream, &libdeflateOut); }));
  }
  libdeflate_free_decompressor(decompressor);
  _lclose(archive);
  unlink(path);
  bool same = crc == zlibCrcValue && crc == crc32(0, data.data(), static_cast<uInt>(data.size())) &&
              out == data && memoryOut == data && libdeflateOut == data;

  auto rate = [&](const std::vector<double>& seconds) { return data.size() / Median(seconds) / 1e6; };
  double fileRate = rate(file), memoryRate = rate(memory), zlibRate = rate(zlib), zlibCrcRate = rate(zlibCrc),
         libdeflateRate = rate(libdeflate);
  printf("inflate %-7s level %d (%5.1f%%) MB/s: file %6.1f  memory %6.1f  zlib %6.1f  zlib+crc32 %6.1f  "
         "libdeflate %6.1f | file/zlib %.2f  file/(zlib+crc32) %.2f  memory/zlib %.2f  memory/libdeflate %.2f%s\n",
         name, level, 100.0 * stream.size() / data.size(), fileRate, memoryRate, zlibRate, zlibCrcRate,
         libdeflateRate, fileRate / zlibRate, fileRate / zlibCrcRate, memoryRate / zlibRate,
         memoryRate / libdeflateRate, same ? "" : "  OUTPUT DIFFERS");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) Only = argv[1];
  static uint8_t window[kSlideWindowAllocation], input[kInputBufferSize], output[kOutputBufferSize];
  SlideWindow = window;
  InputBuffer = input;
  OutputBuffer = output;
  BuildCrcTable();
  CurrentEntry.outputFile = _lcreat("/dev/null", 0);

  std::mt19937 random(2024);
  std::vector<uint8_t> text = TextLike(kSize, &random);
  std::vector<uint8_t> repeats = Repeats(kSize, &random);
  std::vector<uint8_t> binary = Binary(kSize, &random);
  std::vector<uint8_t> noise = Random(kSize / 4, &random);
  Compare("text", text, 6);
  Compare("text", text, 9);
  Compare("text", text, 1);
  Compare("repeats", repeats, 6);
  Compare("binary", binary, 6);
  Compare("random", noise, 6);
  return 0;
}
