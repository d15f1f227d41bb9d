// The file name part of a path, found by walking it forward a character at a time, so that
// a DBCS trail byte is never taken for a separator.
#include "extract/path_parts.h"

char* FileNamePart(char* path, bool utf8) {
  char* name = path;
  for (char* p = path; *p; p = NextChar(p, utf8))
    if (p > path && IsSeparator(*p)) name = p + 1;
  return name;
}

const char* FileNamePart(const char* path) { return FileNamePart(const_cast<char*>(path)); }
