// The output side of an entry: decoded or stored bytes are staged in OutputBuffer and leave
// in batches of 2048 through FlushOutput, the one place where staged bytes become file
// bytes. StageOutput is the decoder's takeOutput; it never takes more than the entry's
// recorded size.
#pragma once

#include <stdint.h>

const int32_t kOutputBatch = 2048;
const uint32_t kOutputBufferSize = 2068;  // allocated by start-up; a batch uses the first 2048

extern uint8_t* OutputBuffer;  // allocated zero-filled by start-up, freed at exit
extern uint8_t* OutputCursor;  // next output byte; reset per entry and by every flush
extern int32_t OutputCount;    // bytes staged since the last flush, 0..2048
extern uint32_t OutputLeft;    // bytes the entry may still give: its recorded size less those staged
extern bool OutputOverran;     // the entry gave more than its recorded size; set by StageOutput

// Counts the batch as progress, folds it into RunningCrc, writes it to OutputFile through
// the write check (which also polls for an abort) and empties the buffer.
void FlushOutput();

// Stages count bytes, flushing each batch that fills, and returns 0. Bytes beyond the
// entry's recorded size are refused whole: nothing of them is staged, OutputOverran is
// set and 1 is returned, which ends a decode as bad data. (A failed write is fatal in
// FlushOutput.)
int StageOutput(const uint8_t* bytes, uint32_t count);
