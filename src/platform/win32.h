// The Win32 seam. Every source of the stub includes this header: under MinGW it is the
// system's <windows.h>; on the host it declares the small subset that the portable
// subsystems use, implemented over POSIX in platform/host/.
#pragma once

#ifdef _WIN32
#include <windows.h>

// The system functions called from the most places are called through the import
// library's jump stubs, which take one relocation for all calls instead of one for each.
extern "C" {
int __cdecl JumpStubWsprintfA(LPSTR buffer, LPCSTR format, ...) __asm__("_wsprintfA");
LPSTR WINAPI JumpStubLstrcpynA(LPSTR to, LPCSTR from, int count) __asm__("_lstrcpynA@12");
int WINAPI JumpStubLstrlenA(LPCSTR text) __asm__("_lstrlenA@4");
HLOCAL WINAPI JumpStubLocalFree(HLOCAL memory) __asm__("_LocalFree@4");
}
#define wsprintfA JumpStubWsprintfA
#define lstrcpynA JumpStubLstrcpynA
#define lstrlenA JumpStubLstrlenA
#define LocalFree JumpStubLocalFree
#else
#include "platform/host/host_win32.h"
#endif
