// The host's drive letters: a table that tests fill, mapping a letter to a host folder
// with the drive type and volume label the stub should see. Paths without a drive letter
// are host paths as they are (after backslashes become slashes).
#pragma once

#include <string>

#include "platform/win32.h"

void SetHostDrive(char letter, const std::string& folder, UINT type, const std::string& label = "");
void ClearHostDrives();

// The host path for a Windows-style path.
std::string HostPath(LPCSTR path);
