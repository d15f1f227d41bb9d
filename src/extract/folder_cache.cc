// The folder kept is compared byte for byte: a path spelt otherwise (another case) is
// looked for again, which costs a look and never skips one that was needed.
#include "extract/folder_cache.h"

#include "extract/extract_state.h"
#include "platform/win32.h"

namespace {
char KnownFolder[kOutputPathCapacity];  // zero-filled at start: no bytes in the file
int KnownLength;                        // 0 when none is kept
}  // namespace

void ForgetFolders() { KnownLength = 0; }

bool IsKnownFolder(const char* path) {
  int length = 0;
  for (; path[length]; ++length)
    if (length >= KnownLength || path[length] != KnownFolder[length]) return false;
  char next = KnownFolder[length];
  return length > 0 && (next == 0 || next == '\\' || next == '/');
}

void RememberFolder(const char* path, int length) {
  KnownLength = 0;
  if (length <= 0 || length >= kOutputPathCapacity) return;
  lstrcpynA(KnownFolder, path, length + 1);
  KnownLength = length;
}
