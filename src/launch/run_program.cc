// Starting the builder's program by its full path inside the unzip folder: an .exe through
// CreateProcessW with the application name given, so no search path is ever consulted;
// other kinds through ShellExecuteExW, the way Windows opens them. The command line is
// the quoted path and the arguments as written; a path holds no quote, so quoting is whole.
#include "launch/run_program.h"

#include "platform/win32.h"
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "control/abort_point.h"
#include "control/installer_state.h"
#include "control/messages.h"
#include "control/run_log.h"
#include "control/shell_module.h"
#include "control/startup_state.h"
#include "control/switches.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "launch/temp_folder.h"
#include "control/shown_text.h"

namespace {
const int kCommandCapacity = kLongestProgramCommand + 1;

typedef BOOL(WINAPI* ShellExecuteExProc)(SHELLEXECUTEINFOW*);

struct ProgramRun {
  WCHAR folder[MAX_PATH];       // the unzip folder, full path
  WCHAR path[MAX_PATH];         // the program, full path
  WCHAR command[kCommandCapacity];  // the quoted path, then the arguments
  const WCHAR* arguments;       // inside command: where the arguments begin
};

// Appends text (in code page `from`) at *cursor, which stays below end; false when it
// does not fit or cannot be converted.
bool Append(WCHAR** cursor, WCHAR* end, const char* text, UINT from) {
  if (!*text) return true;
  int length = MultiByteToWideChar(from, 0, text, -1, *cursor, static_cast<int>(end - *cursor));
  if (length <= 0) return false;
  *cursor += length - 1;
  return true;
}

bool AppendWide(WCHAR** cursor, WCHAR* end, const WCHAR* text) {
  for (; *text; ++text) {
    if (*cursor + 1 >= end) return false;
    *(*cursor)++ = *text;
  }
  **cursor = 0;
  return true;
}

// ".exe" in any case; compared by hand, one imported function fewer.
bool EndsWithExe(const WCHAR* path) {
  int length = lstrlenW(path);
  if (length <= 4) return false;
  const WCHAR* end = path + length - 4;
  return end[0] == '.' && (end[1] | 0x20) == 'e' && (end[2] | 0x20) == 'x' && (end[3] | 0x20) == 'e';
}

// The folder and the program's full paths, and the command line: false when a path does
// not fit MAX_PATH or the command its limit.
bool AssembleRun(ProgramRun* run) {
  WCHAR joined[MAX_PATH * 2];
  WCHAR* cursor = joined;
  WCHAR* end = joined + MAX_PATH;
  if (!Append(&cursor, end, UnzipFolder, CP_ACP)) return false;
  DWORD length = GetFullPathNameW(joined, MAX_PATH, run->folder, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  cursor = joined;
  UINT nameCodePage = (SfxHeader.flags & FlagRunTextsUtf8) ? CP_UTF8 : CP_ACP;
  if (!AppendWide(&cursor, end, run->folder) || !AppendWide(&cursor, end, L"\\") ||
      !Append(&cursor, end, Installer.program, nameCodePage))
    return false;
  length = GetFullPathNameW(joined, MAX_PATH, run->path, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;

  cursor = run->command;
  end = run->command + kCommandCapacity;
  if (!AppendWide(&cursor, end, L"\"") || !AppendWide(&cursor, end, run->path) || !AppendWide(&cursor, end, L"\""))
    return false;
  run->arguments = cursor;
  const char* given = Switches.programArguments;
  if (Installer.arguments[0] &&
      !(AppendWide(&cursor, end, L" ") && Append(&cursor, end, Installer.arguments, nameCodePage)))
    return false;
  if (given && *given && !(AppendWide(&cursor, end, L" ") && Append(&cursor, end, given, CP_ACP))) return false;
  if (*run->arguments == ' ') ++run->arguments;
  return true;
}

// Starts the program and returns its process, or null with the system's error in *error
// (ERROR_SUCCESS when the file was handed to a program already running).
HANDLE StartProgram(ProgramRun* run, DWORD* error) {
  *error = ERROR_PROC_NOT_FOUND;
  if (EndsWithExe(run->path)) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(run->path, run->command, nullptr, nullptr, FALSE, 0, nullptr, run->folder, &startup,
                        &process)) {
      *error = GetLastError();
      return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
  }
  ShellExecuteExProc execute =
      ShellModule.module ? reinterpret_cast<ShellExecuteExProc>(reinterpret_cast<void (*)()>(
                               GetProcAddress(ShellModule.module, "ShellExecuteExW")))
                         : nullptr;
  if (!execute) return nullptr;
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpFile = run->path;
  info.lpParameters = *run->arguments ? run->arguments : nullptr;
  info.lpDirectory = run->folder;
  info.nShow = SW_SHOWNORMAL;
  // A file handed to a program that was running already has no process of its own.
  *error = execute(&info) ? ERROR_SUCCESS : GetLastError();
  return info.hProcess;
}

void ReportNotStarted(DWORD error) {
  wsprintfA(MessageBuffer, MessageText(MsgRunError), static_cast<int>(error), Installer.program);
  LogLine("error", MessageBuffer, false);
  if (!Switches.silent) ShowBox(nullptr, MessageBuffer, MB_OK | MB_ICONERROR);
}

int RunProgram() {
  ProgramRun* run = static_cast<ProgramRun*>(LocalAlloc(LMEM_FIXED, sizeof(ProgramRun)));
  if (!run) return kProgramNotStarted;
  int code = kProgramNotStarted;
  bool started = false;
  DWORD error = ERROR_FILENAME_EXCED_RANGE;
  if (AssembleRun(run)) {
    // The program finds the unzip folder as its current folder and in this variable.
    SetEnvironmentVariableW(L"TARVEX_SFX_FOLDER", run->folder);
    HANDLE process = StartProgram(run, &error);
    DWORD exitCode = 0;
    started = process || error == ERROR_SUCCESS;
    if (process) {
      WaitForSingleObject(process, INFINITE);
      if (GetExitCodeProcess(process, &exitCode)) code = static_cast<int>(exitCode);
      CloseHandle(process);
    } else if (started) {
      code = 0;
    }
  }
  if (!started) ReportNotStarted(error);
  LocalFree(run);
  return code;
}
}  // namespace

bool PrepareInstallerRun() {
  AbortPoint.beforeExit = RemoveTempRunFolder;
  if (!(SfxHeader.flags & FlagTempFolder)) return true;
  Unattended = true;
  if (CreateTempRunFolder()) return true;
  if (!Switches.silent) {
    wsprintfA(MessageBuffer, MessageText(MsgCannotCreateFolder), "%TEMP%");
    ShowBox(nullptr, MessageBuffer, MB_OK | MB_ICONERROR);
  }
  return false;
}

int FinishInstallerRun(int exitCode) {
  if (exitCode == 0 && Installer.unzipped && Installer.program[0]) exitCode = RunProgram();
  RemoveTempRunFolder();
  return exitCode;
}
