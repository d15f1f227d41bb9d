// Output staging: the flush where staged bytes become file bytes, and the staging of
// decoded bytes in whole batches.
#include "extract/output_staging.h"

#include "decode/crc32.h"
#include "extract/entry_output.h"
#include "extract/extract_state.h"
#include "platform/win32.h"

uint8_t* OutputBuffer;
uint8_t* OutputCursor;
int32_t OutputCount;
uint32_t OutputLeft;
bool OutputOverran;

void FlushOutput() {
  BytesDone += static_cast<uint32_t>(OutputCount);
  AdvanceProgress();
  CrcUpdate(OutputBuffer, static_cast<uint32_t>(OutputCount));
  CheckWrite(_lwrite(OutputFile, reinterpret_cast<LPCSTR>(OutputBuffer), static_cast<UINT>(OutputCount)));
  OutputCursor = OutputBuffer;
  OutputCount = 0;
}

int StageOutput(const uint8_t* bytes, uint32_t count) {
  if (count > OutputLeft) {
    OutputOverran = true;
    return 1;
  }
  OutputLeft -= count;
  while (count > 0) {
    uint32_t chunk = static_cast<uint32_t>(kOutputBatch - OutputCount);
    if (chunk > count) chunk = count;
    __builtin_memcpy(OutputCursor, bytes, chunk);
    OutputCursor += chunk;
    OutputCount += static_cast<int32_t>(chunk);
    bytes += chunk;
    count -= chunk;
    if (OutputCount == kOutputBatch) FlushOutput();
  }
  return 0;
}
