// The output side of decoding: bytes are staged in OutputBuffer and leave in batches of
// 2048 through FlushOutput, the one place where staged bytes become file bytes. In memory
// mode they go straight into the caller's block instead.
#pragma once

#include <stdint.h>

const int32_t kOutputBatch = 2048;
const uint32_t kOutputBufferSize = 2068;  // allocated by start-up; a batch uses the first 2048

extern uint8_t* OutputBuffer;  // allocated zero-filled by start-up, freed at exit
extern uint8_t* OutputCursor;  // next output byte; reset per entry and by every file-mode flush
extern int32_t OutputCount;    // bytes staged since the last flush, 0..2048
extern bool MemoryMode;        // set by a memory-mode caller around its Inflate
// Memory mode: the end of the caller's block, past which no byte is written (the decode
// then ends as bad data); null leaves the block unbounded. Set by the caller with MemoryMode.
extern uint8_t* OutputEnd;

// Memory mode: resets the count only. File mode: counts the batch as progress, folds it
// into RunningCrc, writes it to OutputFile through the write check (which also polls for
// an abort) and empties the buffer. Returns 0.
int FlushOutput();

// Whether n more bytes may be written at OutputCursor: always in file mode; in memory mode
// only within OutputEnd when one is set.
bool OutputHasRoom(uint32_t n);
