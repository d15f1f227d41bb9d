// Output staging: the file-mode flush, where staged bytes become file bytes, and the
// memory-mode bound on the caller's block.
#include "extract/output_staging.h"

#include "decode/crc32.h"
#include "extract/entry_output.h"
#include "extract/extract_state.h"
#include "platform/win32.h"

uint8_t* OutputBuffer;
uint8_t* OutputCursor;
int32_t OutputCount;
bool MemoryMode;
uint8_t* OutputEnd;

int FlushOutput() {
  if (MemoryMode) {
    OutputCount = 0;
    return 0;
  }
  BytesDone += static_cast<uint32_t>(OutputCount);
  AdvanceProgress();
  CrcUpdate(OutputBuffer, static_cast<uint32_t>(OutputCount));
  CheckWrite(_lwrite(OutputFile, reinterpret_cast<LPCSTR>(OutputBuffer), static_cast<UINT>(OutputCount)));
  OutputCursor = OutputBuffer;
  OutputCount = 0;
  return 0;
}

bool OutputHasRoom(uint32_t n) {
  if (!MemoryMode || !OutputEnd) return true;
  return n <= static_cast<uintptr_t>(OutputEnd - OutputCursor);
}
