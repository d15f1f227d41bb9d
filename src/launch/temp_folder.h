// The run's own folder under the user's temporary folder: created exclusively under a
// name from the system's random source, so that nobody can have prepared it, and removed
// with everything in it at the end. Win32 only.
#pragma once

#include "platform/win32.h"

// Creates the folder and makes it UnzipFolder; false when no new folder could be had.
bool CreateTempRunFolder();

// Removes the folder made by CreateTempRunFolder, if any, and everything in it. Links and
// junctions inside are removed themselves, never followed; what cannot be removed (a file
// still in use) is left, and the folders that hold it with it.
void RemoveTempRunFolder();
