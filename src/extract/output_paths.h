// Output paths below the unzip folder, the folders on the way, the overwrite question,
// and the small path operations the dialog uses too (with path_parts.h, which this
// header brings). "/" and "\" both separate; "\" is the one written.
#pragma once

#include "extract/path_parts.h"
#include "platform/win32.h"

// A 260-character unzip folder takes up to 780 bytes in UTF-8, and a separator and a
// 200-byte name follow it.
const int kPathWorkSize = 1024;

void BuildOutputPath();
void CreateParentFolders();
// True: write the entry; false: skip it. "Yes to all" and "No to all" answer the rest of
// the run's questions; Cancel leaves through the AbortPoint with code 1.
bool ConfirmOverwrite();

void AppendSeparator(char* path);
void TrimTrailingSeparator(char* path);
bool PathExists(const char* path, bool* isFolder = nullptr);
bool MakeFolder(const char* path);
bool IsValidDrive(const char* path);
char* GetCurrentFolder(char* buffer, DWORD size);
