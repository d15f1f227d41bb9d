// The host's drive letters: a table that tests fill, mapping a letter to a host folder
// with the drive type and volume label the stub should see, and network shares
// (\\server\share) to host folders. Paths without either are host paths as they are
// (after backslashes become slashes); a share nobody mapped names nothing.
#pragma once

#include <string>

#include "platform/win32.h"

void SetHostDrive(char letter, const std::string& folder, UINT type, const std::string& label = "");
void SetHostShare(const std::string& server, const std::string& share, const std::string& folder);
// Forgets one drive letter.
void RemoveHostDrive(char letter);
// Forgets every drive and share.
void ClearHostDrives();

// The host path for a Windows-style path.
std::string HostPath(LPCSTR path);
