// Entry names stored in UTF-8 (bit 11 of an entry's flags). Their output paths stay
// UTF-8 bytes, in which no byte of a longer character is ever a separator, and meet the
// wide file functions only here: as full paths, with "\\?\" in front when they are too
// long for the plain form. Windows 9x has no wide file functions; there such a name is
// turned into the ANSI code page at once and goes the ANSI way of every other name.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// Takes the stored name in CurrentEntry.name by the entry's flags (nameUtf8 follows them). A UTF-8 name that is not
// UTF-8 ends the run as damage; on Windows 9x one the ANSI code page cannot hold (no
// look-alike counts) ends it as a file that cannot be created.
void TakeEntryNameForm(uint16_t entryFlags);

// The ANSI unzip folder in UTF-8, into a buffer of kOutputPathCapacity bytes.
void CopyUnzipFolderUtf8(char* path);

// CurrentEntry.displayName becomes the path as the ANSI message functions show it: a UTF-8 path is
// converted, a character the code page lacks showing as the system chooses ('?').
void SetDisplayName(const char* path);

// The wide file functions on a UTF-8 path.
DWORD GetWideAttributes(const char* path);
BOOL MakeWideFolder(const char* path);
// A new file (CREATE_NEW), opened for writing.
HANDLE CreateWideFile(const char* path);
BOOL ReplaceWithWideFile(const char* from, const char* to);
BOOL DeleteWideFile(const char* path);
