// The one rule for entry names that cannot be written safely below the unzip folder. The
// stub ends a run on such a name before anything of it is written, and the builder
// refuses an archive that holds one.
#pragma once

#include "platform/win32.h"

// Why the name cannot be written safely (it would reach outside the unzip folder, or it
// is empty), or null when it can. inAnsiCodePage: the name is in this system's ANSI code
// page, whose characters may take two bytes (a trail byte is never a separator); else it
// is UTF-8 or in a single-byte code page.
const char* UnsafeNameReason(const char* name, bool inAnsiCodePage = false);
