// The Win32 seam. Every source of the stub includes this header: under MinGW it is the
// system's <windows.h>; on the host it declares the small subset that the portable
// subsystems use, implemented over POSIX in platform/host/.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/host/host_win32.h"
#endif
