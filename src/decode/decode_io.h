// The decoder's two ends. Compressed bytes come from the array at InputCursor; when it is
// used up, DecodeIo.refillInput points it at more. Decoded bytes leave only through
// DecodeIo.takeOutput. The caller sets both before a decode: the decoder knows nothing of
// archives, files or the user, as zlib's inflateBack takes its input and output.
#pragma once

#include <stdint.h>

struct DecodeIoRecord {
  // Points InputCursor at more input, sets InputCount and returns it; 0 when none is left.
  int32_t (*refillInput)();
  // Takes count decoded bytes; nonzero ends the decode as bad data (the receiver is full).
  int (*takeOutput)(const uint8_t* bytes, uint32_t count);
};

extern DecodeIoRecord DecodeIo;     // set by whoever starts a decode
extern const uint8_t* InputCursor;  // next byte NextByte delivers; set by refills and callers
extern int32_t InputCount;          // bytes at InputCursor not delivered yet

// Stores the next input byte, zero-extended, into *value and returns 8; returns 0 and
// leaves *value unchanged when no byte is left.
inline int NextByte(uint16_t* value) {
  if (InputCount == 0 && DecodeIo.refillInput() == 0) return 0;
  *value = *InputCursor++;
  --InputCount;
  return 8;
}
