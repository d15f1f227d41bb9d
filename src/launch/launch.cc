// Launching from the main dialog: the registered archiver on this file, and the Help and
// About boxes. Help and About format into MessageBuffer, which holds any result wsprintfA
// can give; the archiver's command is assembled inside the buffer the registry fills.
#include "launch/launch.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "extract/output_paths.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"

namespace {
const char kArchiverCommandKey[] = "tarvex\\shell\\open\\command";
const LONG kCommandReadSize = 261;  // 260 characters and the terminator

// The command is started from the folder this file was downloaded to, and WinExec looks
// for a program given without a path in the program's own folder first. Only a program
// part that names a drive root ("C:\") or a UNC share ("\\"), quoted or not, is started.
bool IsAbsoluteProgram(const char* command) {
  if (command[0] == '"') ++command;
  if (command[0] == '\\') return command[1] == '\\';
  char letter = static_cast<char>(command[0] | 0x20);
  return letter >= 'a' && letter <= 'z' && command[1] == ':' && command[2] == '\\';
}

// Keeps the registered command up to and including its first blank and appends this
// file's path in double quotes; a spanned set whose disks hold .ZIP files is named by
// its .zip file. False when the program is not absolute or the command does not fit.
bool AssembleCommand(char* command) {
  if (!IsAbsoluteProgram(command)) return false;
  int blank = 0;
  while (command[blank] != '\0' && command[blank] != ' ') ++blank;
  if (command[blank] == '\0') return true;  // no blank: the value is used whole
  int kept = blank + 1;
  if (kept + lstrlenA(ProgramPath) + 2 >= kPathCapacity) return false;
  int length = kept + wsprintfA(command + kept, "\"%s\"", ProgramPath);
  if ((SfxHeader.flags & (FlagSpanned | FlagSegmentsNamedExe)) == FlagSpanned && length >= kept + 5) {
    command[length - 4] = 'z';
    command[length - 3] = 'i';
    command[length - 2] = 'p';
  }
  return true;
}
}  // namespace

bool OpenInArchiver() {
  char command[kPathCapacity];
  LONG size = kCommandReadSize;
  command[kCommandReadSize] = '\0';
  if (GetKeyState(VK_SHIFT) >= 0 &&
      RegQueryValueA(HKEY_CLASSES_ROOT, kArchiverCommandKey, command, &size) == ERROR_SUCCESS &&
      AssembleCommand(command))
    return WinExec(command, SW_SHOWNORMAL) > 31;
  MessageBoxA(MainWindow, MessageText(MsgArchiverNotFound), ProgramCaption, MB_OK);
  return false;
}

void ShowHelp() {
  wsprintfA(MessageBuffer, MessageText(MsgHelp), FileNamePart(ProgramPath));
  MessageBoxA(MainWindow, MessageBuffer, ProgramCaption, MB_OK);
}

void ShowAbout(HWND dialog) {
  wsprintfA(MessageBuffer, MessageText(MsgAbout));
  MessageBoxA(dialog, MessageBuffer, ProgramCaption, MB_OK);
}
