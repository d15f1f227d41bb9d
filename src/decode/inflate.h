// Deflate decoding of raw streams. Input comes only from NextByte; output is collected in
// SlideWindow and leaves only through DecodeIo.takeOutput (decode/decode_io.h). Every
// routine here answers with one of the results below; the caller decides what they mean.
#pragma once

#include <stdint.h>

// Results of Inflate.
const int kInflateOk = 0;          // the stream ended with its last block
const int kInflateBadData = 1;     // a code no symbol owns, a bad length, no input, or no room
const int kInflateBadBlock = 2;    // block type 3, or an over-subscribed code
const int kInflateNoMemory = 3;    // a decoding table could not be allocated

const uint32_t kWindowSize = 32768;
const uint32_t kSlideWindowAllocation = 2 * kWindowSize;  // start-up allocates this much, zero-filled

struct InflaterRecord {
  uint32_t bitBuffer;       // bits fetched but not yet used; the next bit of the stream is bit 0
  uint16_t bitCount;        // valid bits in bitBuffer, at most 23
  uint16_t windowPos;       // next write position in the current window, SlideWindow + kWindowSize
  uint16_t byteReceiver;    // where NextByte stores each fetched byte; kept between streams
  uint16_t fetchesPastEnd;  // fetches of this stream that found no input left
};

// Reset (except byteReceiver) by Inflate at the start of every stream.
extern InflaterRecord Inflater;
// The 32 KiB history and staging window, shared by every stream and never cleared: between
// streams its first 32 KiB are the window, the next 32 KiB the decoder's scratch space;
// allocated by start-up (tests allocate their own).
extern uint8_t* SlideWindow;

extern const uint16_t LengthBase[31];
extern const uint16_t LengthExtra[31];
extern const uint16_t DistanceBase[30];
extern const uint16_t DistanceExtra[30];
extern const uint16_t CodeLengthOrder[19];
extern const uint16_t BitMask[17];

// First-level widths. 10 bits for literals/lengths rather than 9: binary data's many 9- and
// 10-bit literals skip a sub-table step (bench/inflate_bench, binary: 1.05x).
const int LiteralLookupBits = 10;
const int DistanceLookupBits = 6;

// Host builds: true runs the host's wide fast loop, false the stub's; the decoder tests
// run both, nothing else changes it.
extern bool WideFastLoop;

// Decodes one whole stream from the current input position into the output side.
int Inflate();

// Decodes the stream of length bytes into block, which holds capacity bytes: output that
// would pass its end ends the decode as bad data. No input beyond the stream is read;
// InputCursor is left after the last byte taken, *written (when given) gets the bytes
// written, and DecodeIo is as it was before.
int InflateInMemory(const uint8_t* stream, uint32_t length, uint8_t* block, uint32_t capacity,
                    uint32_t* written = nullptr);
