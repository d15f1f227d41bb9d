// The file moves through SetFilePointer with its high part, the one call that reaches
// past 4 GiB on every Windows the stub runs on.
#include "image/file_position.h"

namespace {
uint64_t MovePointer(HFILE file, uint64_t position, DWORD origin) {
  LONG high = static_cast<LONG>(position >> 32);
  DWORD low = SetFilePointer(reinterpret_cast<HANDLE>(static_cast<intptr_t>(file)), static_cast<LONG>(position),
                             &high, origin);
  return low | static_cast<uint64_t>(static_cast<DWORD>(high)) << 32;
}
}  // namespace

bool SeekFileTo(HFILE file, uint64_t position) { return MovePointer(file, position, FILE_BEGIN) == position; }

uint64_t SeekFileEnd(HFILE file) { return MovePointer(file, 0, FILE_END); }
