// Loading Shell32 without ever looking in the program's own folder, where a downloaded
// self-extractor may sit beside files an attacker placed there.
#include "control/shell_module.h"

ShellModuleRecord ShellModule;

namespace {
typedef BOOL(WINAPI* SetDefaultDllDirectoriesProc)(DWORD);
typedef BOOL(WINAPI* SetDllDirectoryProc)(LPCSTR);
typedef LANGID(WINAPI* LanguageQueryProc)();
const DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
const char kKernelName[] = "kernel32.dll";

// An entry of kernel32 that older systems lack, or null. Through a plain function
// pointer: the entry's real type is not FARPROC's.
void (*KernelEntry(HMODULE kernel, const char* name))() {
  return reinterpret_cast<void (*)()>(GetProcAddress(kernel, name));
}
}  // namespace

void RestrictDllSearchPath() {
  HMODULE kernel = GetModuleHandleA(kKernelName);
  if (!kernel) return;
  SetDefaultDllDirectoriesProc restrict =
      reinterpret_cast<SetDefaultDllDirectoriesProc>(KernelEntry(kernel, "SetDefaultDllDirectories"));
  if (restrict && restrict(kSearchSystem32)) return;
  // Without it (Windows 7 lacking its update, XP SP1 and later): at least the current
  // folder leaves the search order. Every DLL loaded at run time is named by its full
  // path in the system folder anyway.
  SetDllDirectoryProc exclude = reinterpret_cast<SetDllDirectoryProc>(KernelEntry(kernel, "SetDllDirectoryA"));
  if (exclude) exclude("");
}

LANGID UserInterfaceLanguage() {
  LanguageQueryProc query =
      reinterpret_cast<LanguageQueryProc>(KernelEntry(GetModuleHandleA(kKernelName), "GetUserDefaultUILanguage"));
  return query ? query() : 0;
}

void LoadShellModule() {
  char path[MAX_PATH + 16];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  lstrcpynA(path + length, "\\Shell32.dll", 16);
  ShellModule.module = LoadLibraryA(path);
  if (!ShellModule.module) return;
  ShellModule.browseForFolder = GetProcAddress(ShellModule.module, "SHBrowseForFolder");
  ShellModule.getMalloc = GetProcAddress(ShellModule.module, "SHGetMalloc");
  ShellModule.getPathFromIdList = GetProcAddress(ShellModule.module, "SHGetPathFromIDList");
}

void FreeShellModule() {
  if (ShellModule.module) FreeLibrary(ShellModule.module);
  ShellModule = ShellModuleRecord();
}
