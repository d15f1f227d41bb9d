// libFuzzer target: Inflate in memory mode on any bytes, into a bounded block, once with
// each fast loop (the host's wide one and the stub's). Beyond the sanitizers' checks it
// requires: a known result; the same result, output and input taken when the input is cut
// to exactly what was taken, and when it comes in refills of a few bytes, each in a block
// of its own (so that a read past a refill is caught); zlib's output wherever zlib decodes
// the bytes as a whole raw stream; and the same of all this from both fast loops.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include "decode/crc32.h"
#include "decode/decode_io.h"
#include "decode/inflate.h"

namespace {
const size_t kBlock = 256 << 10;

struct Run {
  int result;
  size_t produced;
  size_t consumed;
  int fetchesPastEnd;
};

Run InflateBytes(const uint8_t* data, size_t size, uint8_t* block) {
  memset(SlideWindow, 0, kSlideWindowAllocation);
  uint32_t written = 0;
  int result = InflateInMemory(data, static_cast<uint32_t>(size), block, kBlock, &written);
  Run run = {result, written, static_cast<size_t>(InputCursor - data), Inflater.fetchesPastEnd};
  InputCursor = nullptr;
  InputCount = 0;
  return run;
}

// The bytes in refills of refillSize, each copied into a block of exactly its size.
struct RefillSource {
  const uint8_t* data;
  size_t size;
  size_t delivered;
  size_t refillSize;
  uint8_t* refill;
  uint8_t* block;
  size_t produced;
} Source;

int32_t RefillFromSource() {
  free(Source.refill);
  Source.refill = nullptr;
  size_t n = Source.size - Source.delivered;
  if (n > Source.refillSize) n = Source.refillSize;
  InputCount = static_cast<int32_t>(n);
  if (n == 0) return 0;
  Source.refill = static_cast<uint8_t*>(malloc(n));
  memcpy(Source.refill, Source.data + Source.delivered, n);
  Source.delivered += n;
  InputCursor = Source.refill;
  return InputCount;
}

// The whole piece or nothing, as memory mode takes it.
int TakeIntoSourceBlock(const uint8_t* bytes, uint32_t count) {
  if (count > kBlock - Source.produced) return 1;
  memcpy(Source.block + Source.produced, bytes, count);
  Source.produced += count;
  return 0;
}

Run InflateInRefills(const uint8_t* data, size_t size, size_t refillSize, uint8_t* block) {
  memset(SlideWindow, 0, kSlideWindowAllocation);
  Source = RefillSource{data, size, 0, refillSize, nullptr, block, 0};
  DecodeIo.refillInput = RefillFromSource;
  DecodeIo.takeOutput = TakeIntoSourceBlock;
  InputCount = 0;
  int result = Inflate();
  Run run = {result, Source.produced, Source.delivered - static_cast<size_t>(InputCount), Inflater.fetchesPastEnd};
  free(Source.refill);
  Source = RefillSource{};
  InputCursor = nullptr;
  InputCount = 0;
  return run;
}

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "inflate_fuzz: %s\n", what);
  abort();
}

// All the checks with the fast loop WideFastLoop picks; the output is left in block.
Run CheckDecode(const uint8_t* data, size_t size, uint8_t* block) {
  static uint8_t* again = static_cast<uint8_t*>(malloc(kBlock));
  static uint8_t* reference = static_cast<uint8_t*>(malloc(kBlock));

  Run run = InflateBytes(data, size, block);
  Require(run.result >= 0 && run.result <= 2, "a known result");
  Require(run.produced <= kBlock && run.consumed <= size, "output and input within their bounds");

  if (run.result == 0) {
    // Cut to exactly the bytes taken, the decode must not notice (the fast loop then stops
    // sooner and the careful loop decodes more).
    uint8_t* cut = static_cast<uint8_t*>(malloc(run.consumed ? run.consumed : 1));
    memcpy(cut, data, run.consumed);
    Run exact = InflateBytes(cut, run.consumed, again);
    free(cut);
    Require(exact.result == 0 && exact.produced == run.produced && exact.consumed == run.consumed,
            "the input cut to what was taken decodes the same");
    Require(exact.fetchesPastEnd == run.fetchesPastEnd, "no other fetch past the bytes taken");
    Require(memcmp(block, again, run.produced) == 0, "the same output from the cut input");
  }

  // Refills of a size the input picks, from one byte to more than the fast loop needs.
  const size_t refillSizes[] = {1, 2, 3, 5, 8, 13, 16, 17, 24, 31, 64, 100, 2048};
  size_t refillSize = refillSizes[(size + (size ? data[size / 2] : 0)) % (sizeof refillSizes / sizeof *refillSizes)];
  Run refilled = InflateInRefills(data, size, refillSize, again);
  Require(refilled.result == run.result && refilled.produced == run.produced && refilled.consumed == run.consumed &&
              refilled.fetchesPastEnd == run.fetchesPastEnd,
          "refills of any size decode the same, taking the same input");
  Require(memcmp(block, again, run.produced) == 0, "the same output through refills");

  z_stream z = {};
  if (inflateInit2(&z, -15) != Z_OK) return run;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = reference;
  z.avail_out = static_cast<uInt>(kBlock);
  int zlibResult = inflate(&z, Z_FINISH);
  size_t zlibProduced = kBlock - z.avail_out, zlibConsumed = size - z.avail_in;
  inflateEnd(&z);
  if (zlibResult == Z_STREAM_END) {
    // A valid stream: the same bytes, its own bytes taken plus at most the look-ahead of
    // its last code.
    Require(run.result == 0 && run.produced == zlibProduced, "a stream zlib decodes decodes");
    Require(memcmp(block, reference, zlibProduced) == 0, "zlib's output");
    Require(run.consumed >= zlibConsumed && run.consumed <= zlibConsumed + 2, "zlib's input taken and its look-ahead");
  }
  return run;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint8_t* window = static_cast<uint8_t*>(malloc(kSlideWindowAllocation));
  static uint8_t* wideBlock = static_cast<uint8_t*>(malloc(kBlock));
  static uint8_t* stubBlock = static_cast<uint8_t*>(malloc(kBlock));
  static bool built = (BuildCrcTable(), true);
  (void)built;
  SlideWindow = window;
  if (size > (1 << 20)) return 0;

  // The two loops take the same input, write the same output and leave at the same
  // symbol boundaries, so everything after them agrees too.
  WideFastLoop = true;
  Run wide = CheckDecode(data, size, wideBlock);
  WideFastLoop = false;
  Run stub = CheckDecode(data, size, stubBlock);
  WideFastLoop = true;
  Require(wide.result == stub.result && wide.produced == stub.produced && wide.consumed == stub.consumed &&
              wide.fetchesPastEnd == stub.fetchesPastEnd,
          "both fast loops decode the same, taking the same input");
  Require(memcmp(wideBlock, stubBlock, wide.produced) == 0, "the same output from both fast loops");
  return 0;
}
