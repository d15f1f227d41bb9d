// Host heap behind the Win32 allocators. Blocks are zero-filled when asked; a request
// beyond what a 32-bit process could ever get fails as it would there. Local blocks are
// counted, so that tests can see that a run gives back what it took.
#include <stdlib.h>

#include "platform/host/host_memory.h"
#include "platform/win32.h"

namespace {
const size_t kLargestBlock = 0x7FFFFFFF;
size_t localBlocks;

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
HLOCAL LocalAlloc(UINT flags, size_t bytes) {
  HLOCAL block = Allocate(flags, bytes, LMEM_ZEROINIT);
  if (block) ++localBlocks;
  return block;
}
HLOCAL LocalFree(HLOCAL block) {
  if (block) --localBlocks;
  free(block);
  return nullptr;
}
size_t HostLocalBlocksInUse() { return localBlocks; }
