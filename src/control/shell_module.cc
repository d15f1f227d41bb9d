// Loading Shell32 without ever looking in the program's own folder, where a downloaded
// self-extractor may sit beside files an attacker placed there.
#include "control/shell_module.h"

ShellModuleRecord ShellModule;

namespace {
typedef BOOL(WINAPI* SetDefaultDllDirectoriesProc)(DWORD);
const DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

}  // namespace

void RestrictDllSearchPath() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (!kernel) return;
  // Through a plain function pointer: the entry's real type is not FARPROC's.
  SetDefaultDllDirectoriesProc restrict = reinterpret_cast<SetDefaultDllDirectoriesProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (restrict) restrict(kSearchSystem32);
}

void LoadShellModule() {
  char path[MAX_PATH + 16];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  lstrcatA(path, "\\Shell32.dll");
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
