// A stand-in for a registered program in the launch tests: it writes the command line it
// was started with to a file beside itself (its own name with ".args" added) and ends.
// The text is written under a temporary name first, so a reader never sees half of it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char done[MAX_PATH + 8];
  char partial[MAX_PATH + 8];
  DWORD length = GetModuleFileNameA(nullptr, done, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  lstrcpyA(partial, done);
  lstrcpyA(done + length, ".args");
  lstrcpyA(partial + length, ".part");
  HANDLE file = CreateFileA(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const char* line = GetCommandLineA();
  DWORD written = 0;
  BOOL wrote = WriteFile(file, line, static_cast<DWORD>(lstrlenA(line)), &written, nullptr);
  CloseHandle(file);
  if (!wrote || !MoveFileExA(partial, done, MOVEFILE_REPLACE_EXISTING)) return 1;
  return 0;
}
