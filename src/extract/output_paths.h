// Output paths below the unzip folder, the folders on the way, the overwrite question,
// and the small path operations the dialog uses too. "/" and "\" both separate; "\" is
// the one written.
#pragma once

#include "platform/win32.h"

const int kPathWorkSize = 520;

void BuildOutputPath();
void CreateParentFolders();
// True: write the entry; false: skip it. Cancel leaves through the AbortPoint with code 1.
bool ConfirmOverwrite();

char* FileNamePart(char* path);
const char* FileNamePart(const char* path);
void AppendSeparator(char* path);
void TrimTrailingSeparator(char* path);
bool PathExists(const char* path, bool* isFolder = nullptr);
bool MakeFolder(const char* path);
bool IsValidDrive(const char* path);
char* GetCurrentFolder(char* buffer, DWORD size);
