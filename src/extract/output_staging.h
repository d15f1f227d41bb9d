// The output side of an entry: decoded or stored bytes leave for its output file through
// WriteOutput, the one place where they become file bytes. Whole 2048-byte batches that
// come while nothing is staged, and the entry's last bytes, are written straight from
// the caller's bytes (a full window, a stored run: one write each); the rest is staged
// in OutputBuffer until a batch is full. The counters are the entry record's. StageOutput is the decoder's takeOutput; it
// never takes more than the entry's recorded size.
#pragma once

#include <stdint.h>

const int32_t kOutputBatch = 2048;
const uint32_t kOutputBufferSize = 2068;  // allocated by start-up; staging uses the first 2048

extern uint8_t* OutputBuffer;  // allocated zero-filled by start-up, freed at exit

// Folds count bytes into RunningCrc and writes them to the entry's output file in one call; a failed
// or short write is fatal. Then each whole batch among them counts as progress, and
// abort polling follows each batch and the shorter rest, as if each had been written
// alone: the bar and the abort question come at the same points whatever the size of
// the write.
void WriteOutput(const uint8_t* bytes, uint32_t count);

// Writes the staged bytes (a full batch, or an entry's shorter last one) and empties the
// buffer.
void FlushOutput();

// Takes count bytes and returns 0. Bytes beyond the entry's recorded size are refused
// whole: nothing of them is taken, the entry's outputOverran is set and 1 is returned,
// which ends a decode as bad data. (A failed write is fatal in WriteOutput.)
int StageOutput(const uint8_t* bytes, uint32_t count);
