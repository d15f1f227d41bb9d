// Host controls over the character sets of the seam: the ANSI code page the host
// plays (GetACP, CharNextA, the CP_ACP conversions), whether it plays Windows 9x
// (GetVersion), and the host name an ANSI path stands for.
#pragma once

#include <string>

#include "platform/win32.h"

// 1252 at start; the DBCS code pages 932, 936, 949 and 950 take two bytes for a
// character after a lead byte.
void SetHostCodePage(UINT codePage);
// Windows 9x sets the high bit of GetVersion's result and has no wide file functions.
void SetHostWindows9x(bool on);

// The host (UTF-8) name of an ANSI path. Well-formed UTF-8 is taken as it is: the
// builder's own paths (the program, the unzip folder) are Linux names. Anything else is
// read in the host's ANSI code page, as Windows reads an archive's code-page names.
// MultiByteToWideChar reads CP_ACP text by the same rule; the other direction gives the
// code page's bytes. (Windows reads both in the code page: a code-page name that happens
// to be well-formed UTF-8 is the one thing the host reads otherwise.)
std::string HostNameOfAnsi(LPCSTR path);
