// Launching from the main dialog: the registered archiver on this file, and the Help and
// About boxes. Help and About format into MessageBuffer, which holds any result wsprintfA
// can give; the archiver's command is assembled inside the buffer the registry fills.
#include "launch/launch.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "control/switches.h"
#include "extract/output_paths.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "control/shown_text.h"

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

// Where the program part of a command ends: after its closing quote when it is quoted
// (blanks inside quotes belong to the path), else at its first blank; -1 for a quote
// that is never closed.
int ProgramPartEnd(const char* command) {
  int end = 0;
  if (command[0] == '"') {
    end = 1;
    while (command[end] != '\0' && command[end] != '"') ++end;
    return command[end] == '"' ? end + 1 : -1;
  }
  while (command[end] != '\0' && command[end] != ' ') ++end;
  return end;
}

// Keeps the registered command's program part and appends a blank and this file's path in
// double quotes; a spanned set whose disks hold .ZIP files is named by its .zip file. A
// command that is only a program is used whole. False when the program is not absolute
// or the command does not fit.
bool AssembleCommand(char* command) {
  if (!IsAbsoluteProgram(command)) return false;
  int end = ProgramPartEnd(command);
  if (end < 0) return false;
  if (command[end] == '\0') return true;
  command[end] = ' ';
  int kept = end + 1;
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
  ShowBox(MainWindow, MessageText(MsgArchiverNotFound), MB_OK);
  return false;
}

// The builder's own Help text when it gave one. Without the archiver's button, the last
// paragraph, which recommends an archiver, is left out.
void ShowHelp() {
  if (*HelpText) {
    ShowTextBox(MainWindow, HelpText, OptionCodePage, MB_OK);
    return;
  }
  wsprintfA(MessageBuffer, MessageText(MsgHelp), FileNamePart(ProgramPath));
  char* lastParagraph = nullptr;
  for (char* p = MessageBuffer; *p; ++p)
    if (p[0] == '\n' && p[1] == '\n') lastParagraph = p;
  if (lastParagraph && (SfxHeader.flags & FlagNoArchiverButton)) *lastParagraph = 0;
  ShowBox(MainWindow, MessageBuffer, MB_OK);
}

void ShowSwitchesHelp() {
  if (!Switches.silent) ShowBox(nullptr, MessageText(MsgSwitchesHelp), MB_OK);
}

void ShowAbout(HWND dialog) {
  wsprintfA(MessageBuffer, MessageText(MsgAbout));
  ShowBox(dialog, MessageBuffer, MB_OK);
}
