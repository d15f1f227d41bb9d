// Output staging and the write of output bytes. Batches are counted from the entry's
// first byte: a direct write starts only where nothing is staged, so every write but an
// entry's last is whole batches. One write per window or per small file instead of one
// per 2048 bytes: tarvex-sfx extract of 16,000 files (312 MB) made 28,065 writes instead
// of 161,961.
#include "extract/output_staging.h"

#include "decode/crc32.h"
#include "control/messages.h"
#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "extract/poll_abort.h"
#include "extract/progress.h"
#include "image/message_catalog.h"
#include "platform/win32.h"

uint8_t* OutputBuffer;

namespace {
// Fatal unless result, what a write of count bytes returned, is count.
void CheckWrite(UINT result, UINT count) {
  if (result == static_cast<UINT>(HFILE_ERROR) || result != count) {
    wsprintfA(MessageBuffer, MessageText(MsgWriteError), CurrentEntry.displayName);
    ShowFatal(MessageBuffer);
  }
}
}  // namespace

void WriteOutput(const uint8_t* bytes, uint32_t count) {
  CrcUpdate(bytes, count);
  CheckWrite(_lwrite(CurrentEntry.outputFile, reinterpret_cast<LPCSTR>(bytes), count), count);
  uint32_t batches = count / kOutputBatch;
  for (uint32_t i = 0; i < batches; ++i) {
    CurrentRun.bytesDone += kOutputBatch;
    AdvanceProgress();
    PollAbortAfterWrite();
  }
  if (count % kOutputBatch) PollAbortAfterWrite();
}

void FlushOutput() {
  WriteOutput(OutputBuffer, static_cast<uint32_t>(CurrentEntry.outputCount));
  CurrentEntry.outputCursor = OutputBuffer;
  CurrentEntry.outputCount = 0;
}

int StageOutput(const uint8_t* bytes, uint32_t count) {
  if (count > CurrentEntry.outputLeft) {
    CurrentEntry.outputOverran = true;
    return 1;
  }
  CurrentEntry.outputLeft -= count;
  while (count > 0) {
    uint32_t chunk;
    if (CurrentEntry.outputCount == 0 && (count >= static_cast<uint32_t>(kOutputBatch) || CurrentEntry.outputLeft == 0)) {
      chunk = CurrentEntry.outputLeft == 0 ? count : count - count % kOutputBatch;
      WriteOutput(bytes, chunk);
    } else {
      chunk = static_cast<uint32_t>(kOutputBatch - CurrentEntry.outputCount);
      if (chunk > count) chunk = count;
      __builtin_memcpy(CurrentEntry.outputCursor, bytes, chunk);
      CurrentEntry.outputCursor += chunk;
      CurrentEntry.outputCount += static_cast<int32_t>(chunk);
      if (CurrentEntry.outputCount == kOutputBatch) FlushOutput();
    }
    bytes += chunk;
    count -= chunk;
  }
  return 0;
}
