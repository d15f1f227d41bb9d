// The parts of a path as text, with no file system call: what separates its components
// and where its file name starts. "/" and "\" both separate; a DBCS trail byte or a byte
// of a longer UTF-8 character never does.
#pragma once

#include "platform/win32.h"

inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The next character of a path in the form of an entry's name: UTF-8 bytes, or ANSI
// characters of one or (in a DBCS code page) two bytes.
inline char* NextChar(char* p, bool utf8) { return utf8 ? p + 1 : CharNextA(p); }

// The part after the last separator (one in the first place does not count). utf8: the
// path is UTF-8, else ANSI text in the system's code page.
char* FileNamePart(char* path, bool utf8 = false);
const char* FileNamePart(const char* path);
