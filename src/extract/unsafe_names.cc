// Unsafe entry names. Both separators count, since the stub turns '/' into '\'.
#include "extract/unsafe_names.h"

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsDotDot(const char* start, const char* end) { return end - start == 2 && start[0] == '.' && start[1] == '.'; }
}  // namespace

const char* UnsafeNameReason(const char* name) {
  // An empty name would stand for the unzip folder itself, and its output path, ending
  // with a separator, would be taken apart as a folder entry's name.
  if (!name[0]) return "an empty name";
  if (IsSeparator(name[0]) && IsSeparator(name[1])) return "an absolute or network path";
  for (const char* p = name; *p; ++p)
    if (*p == ':') return "a drive or a colon";
  for (const char* start = name; *start;) {
    const char* end = start;
    while (*end && !IsSeparator(*end)) ++end;
    if (IsDotDot(start, end)) return "a \"..\" component";
    start = *end ? end + 1 : end;
  }
  return nullptr;
}
