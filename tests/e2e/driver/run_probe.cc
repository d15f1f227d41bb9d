// A stand-in for an installer's setup program: it writes what it was started with (its
// command line, current folder, the unzip folder's variable and the text of data.txt
// there) as UTF-8 lines to the file TARVEX_PROBE_LOG names, and ends with the code its
// argument "exit=N" gives. With "hold=NAME" it leaves a copy of itself holding the file
// NAME of its current folder open, without sharing, for at most kHoldMs.
#include <windows.h>

namespace {
const DWORD kHoldMs = 60000;
const DWORD kHoldWaitMs = 30000;

void WriteUtf8(HANDLE file, const wchar_t* text) {
  char bytes[8192];
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
  DWORD written = 0;
  if (length > 1) WriteFile(file, bytes, static_cast<DWORD>(length - 1), &written, nullptr);
}

void WriteLine(HANDLE file, const wchar_t* name, const wchar_t* value) {
  WriteUtf8(file, name);
  WriteUtf8(file, L" ");
  WriteUtf8(file, value);
  WriteUtf8(file, L"\n");
}

// The value of the first word of the command line that begins with key, or null.
const wchar_t* FindArgument(const wchar_t* line, const wchar_t* key) {
  int keyLength = lstrlenW(key);
  for (const wchar_t* p = line; *p; ++p)
    if ((p == line || p[-1] == ' ') && CompareStringW(LOCALE_INVARIANT, 0, p, keyLength, key, keyLength) == CSTR_EQUAL)
      return p + keyLength;
  return nullptr;
}

// Copies the word at value into to (at most capacity units with the terminator).
void CopyWord(const wchar_t* value, wchar_t* to, int capacity) {
  int i = 0;
  while (value[i] && value[i] != ' ' && i < capacity - 1) to[i] = value[i], ++i;
  to[i] = 0;
}

void ReadData(wchar_t* text, int capacity) {
  lstrcpyW(text, L"<missing>");
  HANDLE file = CreateFileW(L"data.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  char bytes[512];
  DWORD read = 0;
  ReadFile(file, bytes, sizeof bytes - 1, &read, nullptr);
  CloseHandle(file);
  bytes[read] = 0;
  MultiByteToWideChar(CP_UTF8, 0, bytes, -1, text, capacity);
}

int Hold(const wchar_t* name) {
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  Sleep(kHoldMs);
  CloseHandle(file);
  return 0;
}

// Starts the holding copy and waits until the file can no longer be opened for sharing.
void StartHolder(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  wchar_t command[MAX_PATH * 2];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wsprintfW(command, L"\"%s\" holding=%s", self, name);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(self, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (DWORD waited = 0; waited < kHoldWaitMs; waited += 50) {
    HANDLE probe = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) return;
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    Sleep(50);
  }
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const wchar_t* line = GetCommandLineW();
  wchar_t word[MAX_PATH];
  if (const wchar_t* holding = FindArgument(line, L"holding=")) {
    CopyWord(holding, word, MAX_PATH);
    return Hold(word);
  }
  wchar_t logPath[MAX_PATH], folder[MAX_PATH], variable[MAX_PATH], data[512];
  if (!GetEnvironmentVariableW(L"TARVEX_PROBE_LOG", logPath, MAX_PATH)) return 100;
  GetCurrentDirectoryW(MAX_PATH, folder);
  if (!GetEnvironmentVariableW(L"TARVEX_SFX_FOLDER", variable, MAX_PATH)) lstrcpyW(variable, L"<unset>");
  ReadData(data, 512);
  HANDLE log = CreateFileW(logPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return 101;
  WriteLine(log, L"command", line);
  WriteLine(log, L"folder", folder);
  WriteLine(log, L"variable", variable);
  WriteLine(log, L"data", data);
  CloseHandle(log);
  if (const wchar_t* hold = FindArgument(line, L"hold=")) {
    CopyWord(hold, word, MAX_PATH);
    StartHolder(word);
  }
  const wchar_t* exit = FindArgument(line, L"exit=");
  int code = 0;
  for (const wchar_t* p = exit; p && *p >= '0' && *p <= '9'; ++p) code = code * 10 + (*p - '0');
  return code;
}
