// Deflate decoding of raw streams. Input comes only from NextByte; output leaves only
// through SlideWindow and FlushWindow, to OutputBuffer and FlushOutput (file mode) or into
// the caller's block (memory mode). Results: 0 success, 1 bad data, 2 bad block type or
// over-subscribed code.
#pragma once

#include <stdint.h>

const uint32_t kWindowSize = 32768;
const uint32_t kSlideWindowAllocation = 32776;  // start-up allocates this much, zero-filled

struct InflaterRecord {
  uint32_t bitBuffer;       // bits fetched but not yet used; the next bit of the stream is bit 0
  uint16_t bitCount;        // valid bits in bitBuffer, at most 23
  uint16_t windowPos;       // next write position in SlideWindow
  uint16_t byteReceiver;    // where NextByte stores each fetched byte; kept between streams
  uint16_t fetchesPastEnd;  // fetches of this stream that found no input left
};

// Reset (except byteReceiver) by Inflate at the start of every stream.
extern InflaterRecord Inflater;
// The 32 KiB history and staging window, shared by every stream and never cleared;
// allocated by start-up (tests allocate their own).
extern uint8_t* SlideWindow;

extern const uint16_t LengthBase[31];
extern const uint16_t LengthExtra[31];
extern const uint16_t DistanceBase[30];
extern const uint16_t DistanceExtra[30];
extern const uint16_t CodeLengthOrder[19];
extern const uint16_t BitMask[17];

const int LiteralLookupBits = 9;
const int DistanceLookupBits = 6;

// Decodes one whole stream from the current input position into the output side.
int Inflate();

// Hands the first n bytes of SlideWindow to the output side, cut so that each piece fills
// OutputBuffer to 2048 before FlushOutput. Returns 1 when a memory-mode block has no room.
int FlushWindow(uint32_t n);
