// The decoder's test harness: start-up buffers, the two modes, zlib references, test data.
// Buffers are allocated once and shared by every test, as start-up shares them.
#include "unit/decode_harness.h"

#include <zlib.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "control/abort_point.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/decode_io.h"
#include "decode/inflate.h"
#include "unit/catalog_fixture.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "extract/output_staging.h"
#include "image/message_catalog.h"
#include "platform/win32.h"
#include "unit/test_files.h"

// Points the decoder's globals at buffers that are allocated once, on the first call, and then
// shared by every test. It rebuilds the CRC table, wires the I/O hooks back to file refill and
// output staging, and resets the entry flags. Each runner calls it first, so any hooks a previous
// test swapped out are restored.
void PrepareDecoder() {
  static std::vector<uint8_t> window(kSlideWindowAllocation), input(kInputBufferSize),
      output(kOutputBufferSize);
  static std::vector<char> messages(kMessageBufferSize);
  SlideWindow = window.data();
  InputBuffer = input.data();
  OutputBuffer = output.data();
  MessageBuffer = messages.data();
  BuildCrcTable();
  DecodeIo.refillInput = FillInput;
  DecodeIo.takeOutput = StageOutput;
  CurrentEntry.outputLeft = 0xFFFFFFFF;  // the decoder's tests set no entry size
  CurrentEntry.outputOverran = false;
  CurrentEntry.encrypted = false;
  LoadCatalogOrFail();  // the read-error texts come from it
}

void ClearSlideWindow() {
  // Zeroes the whole allocation, not only the window size, so bytes left by an earlier test cannot
  // show through.
  PrepareDecoder();
  for (uint32_t i = 0; i < kSlideWindowAllocation; ++i) SlideWindow[i] = 0;
}

MemoryRun RunInMemory(const std::vector<uint8_t>& input, size_t capacity) {
  PrepareDecoder();
  std::vector<uint8_t> block(capacity);
  uint32_t written = 0;
  MemoryRun run;
  run.result = InflateInMemory(input.data(), static_cast<uint32_t>(input.size()), block.data(),
                               static_cast<uint32_t>(capacity), &written);
  run.output.assign(block.data(), block.data() + written);
  // Consumed is the distance the decoder moved InputCursor from the start of the input. For
  // example, a cursor that ends 10 bytes in gives 10.
  run.consumed = static_cast<size_t>(InputCursor - input.data());
  run.fetchesPastEnd = Inflater.fetchesPastEnd;
  // Cleared so no later call reads through a pointer into the caller's vector.
  InputCursor = nullptr;
  InputCount = 0;
  return run;
}

namespace {
// State shared by the two callbacks during one RunWithRefills. Delivered counts the bytes handed
// out so far, and run points at the result being filled.
struct RefillSource {
  const std::vector<uint8_t>* input;
  size_t refillSize;
  size_t delivered;
  std::vector<uint8_t> buffer;
  RefillRun* run;
} Source;

// Hands out at most refillSize bytes per call. With 10 input bytes and refillSize 4, calls give 4,
// 4, 2, and then 0 with InputCount set to 0.
int32_t RefillFromSource() {
  ++Source.run->refillCalls;
  size_t n = Source.input->size() - Source.delivered;
  if (n > Source.refillSize) n = Source.refillSize;
  if (n == 0) {
    InputCount = 0;
    return 0;
  }
  // A fresh buffer each time, with bytes after the refill that differ from the stream's.
  Source.buffer.assign(n + 32, static_cast<uint8_t>(0xC3 + Source.run->refillCalls));
  std::copy(Source.input->begin() + Source.delivered, Source.input->begin() + Source.delivered + n,
            Source.buffer.begin());
  Source.delivered += n;
  InputCursor = Source.buffer.data();
  InputCount = static_cast<int32_t>(n);
  return InputCount;
}

// Appends each output call's bytes and records its count, so tests can check how output was split.
// It always reports success.
int TakeFromDecoder(const uint8_t* bytes, uint32_t count) {
  Source.run->output.insert(Source.run->output.end(), bytes, bytes + count);
  Source.run->outputCalls.push_back(count);
  return 0;
}
}  // namespace

RefillRun RunWithRefills(const std::vector<uint8_t>& input, size_t refillSize) {
  PrepareDecoder();
  RefillRun run = {};
  Source = RefillSource{&input, refillSize, 0, {}, &run};
  DecodeIo.refillInput = RefillFromSource;
  DecodeIo.takeOutput = TakeFromDecoder;
  InputCount = 0;
  run.result = Inflate();
  // Bytes still unread in the last refill are not consumed. For example, 12 delivered with
  // InputCount 3 gives 9.
  run.consumed = Source.delivered - static_cast<size_t>(InputCount);
  run.fetchesPastEnd = Inflater.fetchesPastEnd;
  InputCursor = nullptr;
  InputCount = 0;
  // Source.run points at this function's local result, so it is cleared before returning.
  // PrepareDecoder then puts back the hooks that were swapped above.
  Source = RefillSource{};
  PrepareDecoder();
  return run;
}

// Writes a file laid out as offset filler bytes, then the stream, then 64 bytes of other data. It
// then inflates from that file through the normal hooks, with remaining set to the stream's size.
FileRun InflateFromFile(const std::vector<uint8_t>& stream, size_t offset) {
  PrepareDecoder();
  // One directory for every call, so each run overwrites the same two files.
  static TempDir dir;
  std::vector<uint8_t> archive(offset, 0xEE);
  archive.insert(archive.end(), stream.begin(), stream.end());
  archive.insert(archive.end(), 64, 0x5A);  // the records after the entry's data
  WriteBytes(dir.File("archive.zip"), archive);

  ArchiveFile = _lopen(dir.File("archive.zip").c_str(), OF_READ);
  CurrentEntry.outputFile = _lcreat(dir.File("entry.out").c_str(), 0);
  if (ArchiveFile == HFILE_ERROR || CurrentEntry.outputFile == HFILE_ERROR) throw std::runtime_error("files");
  SeekArchive(offset);
  CurrentEntry.remaining = static_cast<uint32_t>(stream.size());
  InputCount = 0;
  RunningCrc = 0xFFFFFFFF;
  CurrentEntry.outputCursor = OutputBuffer;
  CurrentEntry.outputCount = 0;

  FileRun run;
  run.result = Inflate();
  run.flushed = _llseek(CurrentEntry.outputFile, 0, FILE_CURRENT);
  run.staged = CurrentEntry.outputCount;
  // Bytes still staged in OutputBuffer after Inflate are added to the CRC and written here, so the
  // file and crc include them.
  CrcUpdate(OutputBuffer, static_cast<uint32_t>(CurrentEntry.outputCount));
  _lwrite(CurrentEntry.outputFile, reinterpret_cast<LPCSTR>(OutputBuffer), static_cast<UINT>(CurrentEntry.outputCount));
  run.crc = ~RunningCrc;
  // Measured from the stream's start. For example, offset 5 and position 105 give 100.
  run.archiveEnd = static_cast<long>(ArchivePosition()) - static_cast<long>(offset);
  run.remaining = CurrentEntry.remaining;
  _lclose(ArchiveFile);
  _lclose(CurrentEntry.outputFile);
  ArchiveFile = CurrentEntry.outputFile = 0;
  run.output = ReadBytes(dir.File("entry.out"));
  return run;
}

std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& data, int level, int strategy) {
  z_stream z = {};
  // Window bits of -15 make zlib emit raw Deflate, with no header or trailer. It throws unless one
  // Z_FINISH call completes the stream.
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
  std::vector<uint8_t> out(deflateBound(&z, data.size()) + 16);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Takes the low byte of each draw, so the same seed always gives the same bytes.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data(n);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  return data;
}

std::vector<uint8_t> TextLike(size_t n, uint32_t seed) {
  static const char* const words[] = {"the",   "archive", "extract", "folder", "of",    "a",
                                      "file",  "disk",    "window",  "and",    "stub",  "data",
                                      "Deflate", "block", "code",    "length", "CRC",   "to"};
  std::mt19937 random(seed);
  std::vector<uint8_t> text;
  while (text.size() < n) {
    const char* word = words[random() % (sizeof words / sizeof *words)];
    for (const char* c = word; *c; ++c) text.push_back(static_cast<uint8_t>(*c));
    // About one separator in 11 is a newline. The final resize may cut the last word.
    text.push_back(random() % 11 == 0 ? '\n' : ' ');
  }
  text.resize(n);
  return text;
}

std::vector<uint8_t> LongRepeats(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data;
  while (data.size() < n) {
    // Each run is 1 to 1200 bytes. It is either one repeated random byte or a copy from up to
    // 32768 bytes back, and the first 64 bytes are always fills.
    size_t run = 1 + random() % 1200;
    if (random() % 3 == 0 || data.size() < 64) {
      data.insert(data.end(), run, static_cast<uint8_t>(random()));
    } else {
      size_t distance = 1 + random() % (data.size() < 32768 ? data.size() : 32768);
      // Copying byte by byte allows a distance shorter than the run. For example, a distance of 1
      // repeats the last byte run times.
      for (size_t i = 0; i < run; ++i) data.push_back(data[data.size() - distance]);
    }
  }
  data.resize(n);
  return data;
}

// Runs body with an abort target pushed. A jump back to the setjmp returns AbortPoint.code, while
// a normal return pops the target and gives 0.
int RunArmed(const std::function<void()>& body) {
  AbortTarget target;
  PushAbortTarget(&target);
  if (__builtin_setjmp(target.jumpBuffer)) return AbortPoint.code;
  body();
  PopAbortTarget(&target);
  return 0;
}
