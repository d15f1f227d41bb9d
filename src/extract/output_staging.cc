// Output staging: the file-mode flush and the memory-mode bound.
#include "extract/output_staging.h"

#include "decode/crc32.h"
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
  // The extraction side moves the progress meter here (before the fold), and checks the
  // write's result and polls for an abort right after it.
  CrcUpdate(OutputBuffer, static_cast<uint32_t>(OutputCount));
  _lwrite(OutputFile, reinterpret_cast<LPCSTR>(OutputBuffer), static_cast<UINT>(OutputCount));
  OutputCursor = OutputBuffer;
  OutputCount = 0;
  return 0;
}

bool OutputHasRoom(uint32_t n) {
  if (!MemoryMode || !OutputEnd) return true;
  return n <= static_cast<uintptr_t>(OutputEnd - OutputCursor);
}
