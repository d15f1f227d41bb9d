// The unzip folder: the default taken from the temporary folder, the check of a folder
// for characters the system cannot use in a path, and the folder browser.
#pragma once

#include "platform/win32.h"

// Environment variables named in UnzipFolder (%ProgramFiles%\Demo) are expanded; then an
// empty UnzipFolder becomes the temporary folder (or stays empty when there is none), and
// "." the current directory, which start-up made the program's own folder.
void CompleteUnzipFolder();

// Copies TMP, else TEMP, else the Windows folder's TEMP (created when missing) into
// target, one trailing backslash removed; false with target unchanged when none is usable.
bool FindTempFolder(char* target);

// True when a double-byte character of the ANSI code page has a slash or a backslash
// as one of its two bytes. Single-byte separators are allowed.
bool HasUnsupportedChars(const char* path);

// The Browse command: a chosen file-system folder becomes UnzipFolder and the box's text.
void BrowseForFolder(HWND dialog);
