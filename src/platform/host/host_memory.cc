// Host heap behind the Win32 allocators. Blocks are zero-filled when asked; a request
// beyond what a 32-bit process could ever get fails as it would there.
#include <stdlib.h>

#include "platform/win32.h"

namespace {
const size_t kLargestBlock = 0x7FFFFFFF;

void* Allocate(UINT flags, size_t bytes, UINT zeroFlag) {
  if (bytes > kLargestBlock) return nullptr;
  if (bytes == 0) bytes = 1;
  return (flags & zeroFlag) ? calloc(1, bytes) : malloc(bytes);
}
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) { return Allocate(flags, bytes, GMEM_ZEROINIT); }
LPVOID GlobalLock(HGLOBAL block) { return block; }
BOOL GlobalUnlock(HGLOBAL) { return FALSE; }
HGLOBAL GlobalFree(HGLOBAL block) {
  free(block);
  return nullptr;
}
HLOCAL LocalAlloc(UINT flags, size_t bytes) { return Allocate(flags, bytes, LMEM_ZEROINIT); }
HLOCAL LocalFree(HLOCAL block) {
  free(block);
  return nullptr;
}
