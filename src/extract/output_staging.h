// The output side of an entry: decoded or stored bytes leave for OutputFile through
// WriteOutput, the one place where they become file bytes. Whole 2048-byte batches that
// come while nothing is staged, and the entry's last bytes, are written straight from
// the caller's bytes (a full window, a stored run: one write each); the rest is staged
// in OutputBuffer until a batch is full. StageOutput is the decoder's takeOutput; it
// never takes more than the entry's recorded size.
#pragma once

#include <stdint.h>

const int32_t kOutputBatch = 2048;
const uint32_t kOutputBufferSize = 2068;  // allocated by start-up; staging uses the first 2048

extern uint8_t* OutputBuffer;  // allocated zero-filled by start-up, freed at exit
extern uint8_t* OutputCursor;  // next staged byte; reset per entry and by every flush
extern int32_t OutputCount;    // bytes staged since the last flush, 0..2047 between calls
extern uint32_t OutputLeft;    // bytes the entry may still give: its recorded size less those taken
extern bool OutputOverran;     // the entry gave more than its recorded size; set by StageOutput

// Folds count bytes into RunningCrc and writes them to OutputFile in one call; a failed
// or short write is fatal. Then each whole batch among them counts as progress, and
// abort polling follows each batch and the shorter rest, as if each had been written
// alone: the bar and the abort question come at the same points whatever the size of
// the write.
void WriteOutput(const uint8_t* bytes, uint32_t count);

// Writes the staged bytes (a full batch, or an entry's shorter last one) and empties the
// buffer.
void FlushOutput();

// Takes count bytes and returns 0. Bytes beyond the entry's recorded size are refused
// whole: nothing of them is taken, OutputOverran is set and 1 is returned, which ends a
// decode as bad data. (A failed write is fatal in WriteOutput.)
int StageOutput(const uint8_t* bytes, uint32_t count);
