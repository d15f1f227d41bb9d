// Process-wide state of the extraction side: the open archive and the entry being written.
#pragma once

#include "platform/win32.h"

extern HFILE ArchiveFile;  // the program's own file (or a disk's segment); opened by start-up
extern HFILE OutputFile;   // the file of the entry being written; 0 when none
