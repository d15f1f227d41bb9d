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
HLOCAL WINAPI JumpStubLocalAlloc(UINT flags, SIZE_T bytes) __asm__("_LocalAlloc@8");
HGLOBAL WINAPI JumpStubGlobalFree(HGLOBAL memory) __asm__("_GlobalFree@4");
LONG WINAPI JumpStubLlseek(HFILE file, LONG offset, int origin) __asm__("__llseek@12");
UINT WINAPI JumpStubLread(HFILE file, LPVOID buffer, UINT count) __asm__("__lread@12");
HFILE WINAPI JumpStubLclose(HFILE file) __asm__("__lclose@4");
HWND WINAPI JumpStubGetDlgItem(HWND dialog, int id) __asm__("_GetDlgItem@8");
int WINAPI JumpStubWideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH from, int fromLength, LPSTR to, int toLength,
                                       LPCCH unknown, LPBOOL lossy) __asm__("_WideCharToMultiByte@32");
int WINAPI JumpStubMultiByteToWideChar(UINT codePage, DWORD flags, LPCCH from, int fromLength, LPWSTR to,
                                       int toLength) __asm__("_MultiByteToWideChar@24");
}
#define wsprintfA JumpStubWsprintfA
#define lstrcpynA JumpStubLstrcpynA
#define lstrlenA JumpStubLstrlenA
#define LocalFree JumpStubLocalFree
#define LocalAlloc JumpStubLocalAlloc
#define GlobalFree JumpStubGlobalFree
#define _llseek JumpStubLlseek
#define _lread JumpStubLread
#define _lclose JumpStubLclose
#define GetDlgItem JumpStubGetDlgItem
#define WideCharToMultiByte JumpStubWideCharToMultiByte
#define MultiByteToWideChar JumpStubMultiByteToWideChar
#else
#include "platform/host/host_win32.h"
#endif
