// Shell32, loaded at start-up from the system folder for the folder browser; the three
// entry points stay none when missing, which disables Browse. Win32 only.
#pragma once

#include "platform/win32.h"

struct ShellModuleRecord {
  HMODULE module;               // Shell32, or none; loaded by start-up, freed at its end
  FARPROC browseForFolder;      // SHBrowseForFolder
  FARPROC getMalloc;            // SHGetMalloc
  FARPROC getPathFromIdList;    // SHGetPathFromIDList
};

extern ShellModuleRecord ShellModule;

// Restricts the DLL search path to the system folder where the system offers that; the
// first thing start-up does, before anything can load a library.
void RestrictDllSearchPath();
// The user's interface language, or 0 where the system has none (before Windows 2000).
LANGID UserInterfaceLanguage();
// Loads Shell32 by its full path in the system folder.
void LoadShellModule();
void FreeShellModule();
