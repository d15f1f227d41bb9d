// Runs the decoder the way its two callers do: memory mode over a byte array into a
// bounded block, and file mode from an entry in a real archive file through the output
// staging into a real output file. Also raw Deflate streams made by zlib, test data, and
// an armed abort target.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

// Allocates the start-up buffers once (window, input, output, message buffer) and builds
// the CRC table.
void PrepareDecoder();
// Zero-fills the window, as start-up leaves it.
void ClearSlideWindow();

struct MemoryRun {
  int result;
  std::vector<uint8_t> output;
  size_t consumed;         // input bytes taken
  int fetchesPastEnd;
};
// Inflates input in memory mode into a block of capacity bytes (the bound).
MemoryRun RunInMemory(const std::vector<uint8_t>& input, size_t capacity);

struct RefillRun {
  int result;
  std::vector<uint8_t> output;
  std::vector<uint32_t> outputCalls;  // the count of every takeOutput call, in order
  size_t consumed;                    // input bytes taken
  int refillCalls;                    // every refillInput call, also those that found no input
  int fetchesPastEnd;
};
// Inflates input through a refill that hands out refillSize bytes at a time (the last
// refill fewer), each in a buffer of its own followed by bytes the stream does not have.
RefillRun RunWithRefills(const std::vector<uint8_t>& input, size_t refillSize);

struct FileRun {
  int result;
  std::vector<uint8_t> output;  // the output file, with the staged tail written after Inflate
  uint32_t crc;                 // complement of RunningCrc after the tail
  long flushed;                 // bytes FlushOutput had written when Inflate returned
  int32_t staged;               // CurrentEntry.outputCount when Inflate returned
  long archiveEnd;              // the walk's position in ArchiveFile after the decode
  uint64_t remaining;           // CurrentEntry.remaining after the decode
};
// Inflates stream as an entry's data that starts `offset` bytes into an archive file (and
// is followed by other bytes), in file mode.
FileRun InflateFromFile(const std::vector<uint8_t>& stream, size_t offset);

// Raw Deflate (no wrapper) by zlib.
std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& data, int level, int strategy);

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed);
std::vector<uint8_t> TextLike(size_t n, uint32_t seed);
// Runs of one byte and copies from up to 32 KiB back.
std::vector<uint8_t> LongRepeats(size_t n, uint32_t seed);

// Runs body under an armed abort target; returns 0, or the abort code.
int RunArmed(const std::function<void()>& body);
