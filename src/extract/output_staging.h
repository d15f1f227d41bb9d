// The output side of an entry: decoded or stored bytes are staged in OutputBuffer and leave
// in batches of 2048 through FlushOutput, the one place where staged bytes become file
// bytes. StageOutput is the decoder's takeOutput.
#pragma once

#include <stdint.h>

const int32_t kOutputBatch = 2048;
const uint32_t kOutputBufferSize = 2068;  // allocated by start-up; a batch uses the first 2048

extern uint8_t* OutputBuffer;  // allocated zero-filled by start-up, freed at exit
extern uint8_t* OutputCursor;  // next output byte; reset per entry and by every flush
extern int32_t OutputCount;    // bytes staged since the last flush, 0..2048

// Counts the batch as progress, folds it into RunningCrc, writes it to OutputFile through
// the write check (which also polls for an abort) and empties the buffer.
void FlushOutput();

// Stages count bytes, flushing each batch that fills. Returns 0: the file side never
// refuses bytes (a failed write is fatal in FlushOutput).
int StageOutput(const uint8_t* bytes, uint32_t count);
