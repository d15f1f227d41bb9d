// The folder kept is compared byte for byte: a path spelt otherwise (another case) is
// looked for again, which costs a look and never skips one that was needed.
#include "extract/folder_cache.h"

#include "extract/extract_state.h"
#include "platform/win32.h"

namespace {
char KnownFolder[kOutputPathCapacity];  // "" when none; zero-filled at start, no bytes in the file
int KnownLength;
}  // namespace

void ForgetFolders() {
  KnownFolder[0] = 0;
  KnownLength = 0;
}

bool IsKnownFolder(const char* path) {
  int length = lstrlenA(path);
  if (length == 0 || length > KnownLength) return false;
  for (int i = 0; i < length; ++i)
    if (path[i] != KnownFolder[i]) return false;
  char next = KnownFolder[length];
  return next == 0 || next == '\\' || next == '/';
}

void RememberFolder(const char* path, int length) {
  if (length <= 0 || length >= kOutputPathCapacity) {
    ForgetFolders();
    return;
  }
  for (int i = 0; i < length; ++i) KnownFolder[i] = path[i];
  KnownFolder[length] = 0;
  KnownLength = length;
}
