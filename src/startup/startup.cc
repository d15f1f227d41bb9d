// The start-up sequence, as a list of named steps. Nothing before the AbortPoint is armed
// can fail fatally; every check after it ends the process through that point or returns.
// The exit code tells a script what happened: 0 success (or nothing attempted), 1 the user
// declined or cancelled, 2 an error.
#include "startup/startup.h"

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/shell_module.h"
#include "control/run_log.h"
#include "control/startup_state.h"
#include "control/switches.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "image/file_position.h"
#include "image/language_catalog.h"
#include "image/message_catalog.h"
#include "image/self_check.h"
#include "image/sfx_header.h"
#include "image/whole_file_check.h"
#include "launch/launch.h"
#include "launch/run_program.h"
#include "startup/options.h"
#include "startup/prepare_image.h"
#include "ui/check_meter.h"
#include "ui/dialog_font.h"
#include "ui/main_dialog.h"
#include "ui/silent_run.h"
#include "ui/meter.h"
#include "control/shown_text.h"

namespace {
const int kProgramPathLimit = 261;
const char kSwitchValueMissingText[] = "The switch %s needs a value.";
const char kLogNotCreatedText[] = "The log file %s cannot be created.";

// The folder of the executable becomes the current directory, so that a default folder
// of "." means that folder. In a drive's root only the drive itself is passed.
void MakeExecutableFolderCurrent() {
  char path[512];
  if (!GetModuleFileNameA(nullptr, path, sizeof path)) return;
  char* lastBackslash = nullptr;
  for (char* p = path; *p; ++p)
    if (*p == '\\') lastBackslash = p;
  if (lastBackslash) *lastBackslash = 0;
  SetCurrentDirectoryA(path);
}

// False when any of the three could not be had.
bool AllocateTextBuffers() {
  CaptionText = static_cast<LPSTR>(GlobalAlloc(GPTR, kCaptionTextSize));
  InfoText = static_cast<LPSTR>(GlobalAlloc(GPTR, kInfoTextSize));
  MessageBuffer = static_cast<LPSTR>(GlobalAlloc(GPTR, kMessageBufferSize));
  return CaptionText && InfoText && MessageBuffer;
}

void FreeTextBuffers() {
  if (CaptionText) GlobalFree(CaptionText);
  if (InfoText) GlobalFree(InfoText);
  if (MessageBuffer) GlobalFree(MessageBuffer);
  CaptionText = InfoText = MessageBuffer = nullptr;
}

void TakeProgramPath() {
  GetModuleFileNameA(nullptr, ProgramPath, kProgramPathLimit);
  MakeLongPath(ProgramPath);
}

// Windows 3.x with Win32s reports the top bit and a major version below 4.
bool IsWin32s(DWORD version) { return (version & 0x80000000u) && (version & 0xFF) < 4; }

// The switches /overwrite and /keep decide over the builder's default, which is also
// what the dialog's check box starts with.
void TakeDefaultsFromFlags() {
  OverwriteAll = (SfxHeader.flags & FlagOverwriteByDefault) != 0;
  if (Switches.existingFiles != ExistingFilesAsDefault) OverwriteAll = Switches.existingFiles == ExistingFilesReplaced;
  PasswordWanted = (SfxHeader.flags & FlagPasswordProtected) != 0;
}

// A box of start-up, without an owner; none in a silent run, where the log has the text.
void ShowStartupBox(LPCSTR text, UINT flags) {
  LogLine("error", text, false);
  if (!Switches.silent) ShowBox(nullptr, text, flags);
}

// A switch without its value is refused, and a log file named by the switches opened,
// relative to the caller's current folder: this comes before the program's folder is made
// current. The text fits: wsprintfA writes at most 1024 bytes.
bool TakeSwitchFiles() {
  const char* problem = Switches.missingValue ? kSwitchValueMissingText : kLogNotCreatedText;
  const char* named = Switches.missingValue ? Switches.missingValue : Switches.logFile;
  if (!Switches.missingValue && (!Switches.logFile || OpenRunLog(Switches.logFile))) return true;
  char text[kMessageBufferSize];
  wsprintfA(text, problem, named);
  ShowStartupBox(text, MB_OK | MB_ICONERROR);
  return false;
}

// Asks the builder's question, when there is one; false when the user declined. A silent
// run counts it as answered yes.
bool AskStartupQuestion() {
  if (!StartupQuestion || Switches.silent) return true;
  UINT buttons = MB_OK;
  if (SfxHeader.flags & FlagQuestionAsks) buttons = (SfxHeader.flags & FlagQuestionOkCancel) ? MB_OKCANCEL : MB_YESNO;
  int answer = ShowTextBox(nullptr, StartupQuestion, OptionCodePage, buttons | MB_TASKMODAL);
  if (answer == IDNO || answer == IDCANCEL) return false;
  GlobalFree(StartupQuestion);
  StartupQuestion = nullptr;
  return true;
}

// A box over no window, then the exit code of a start-up that could not go on.
int RefuseToStart(LPCSTR text, UINT icon) {
  ShowStartupBox(text, MB_OK | icon);
  return kAbortFailed;
}

// Every byte of the file is checked before anything is written: a damaged download ends
// the start-up here, not with a bad CRC after some files are out.
void CheckWholeFile() {
  HFILE file = _lopen(ProgramPath, OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) ShowHeaderCorrupt();
  StartCheckMeter(static_cast<DWORD>(SeekFileEnd(file) >> kWholeFileBlockShift) + 1);
  // A silent run shows no Meter: it opens no window at all.
  bool holds = WholeFileChecksumHolds(file, Switches.silent ? nullptr : ShowCheckProgress);
  EndCheckMeter();
  _lclose(file);
  if (!holds) ShowFatal(MessageText(MsgDamaged));
}

// Shown in English by nature: the damaged language is the one that cannot say it.
const char kLanguageDamagedText[] =
    "The texts in your language are damaged in this file.\nThe self-extractor goes on in English.";

// The texts and dialogs in the user's interface language, or in the one the switch names;
// English when none is stored for it. Windows before 2000 has no interface language.
void ChooseLanguage() {
  if (LoadLanguage(Switches.language, UserInterfaceLanguage()) == LanguageDamaged)
    ShowStartupBox(kLanguageDamagedText, MB_OK | MB_ICONWARNING);
}

void CleanUp() {
  CloseRunLog();
  FreeLanguage();
  FreeWorkBuffers();
  FreeTextBuffers();
  FreeMessageCatalog();
  FreeShellModule();
}
}  // namespace

void MakeLongPath(char* path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FindClose(search);
  char* name = path;
  for (char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  int room = kProgramPathLimit - static_cast<int>(name - path);
  if (lstrlenA(found.cFileName) < room) lstrcpynA(name, found.cFileName, room);
}

int StartUp(HINSTANCE instance, char* tail) {
  ReadSwitches(tail);
  RestrictDllSearchPath();
  if (!TakeSwitchFiles()) return kAbortFailed;
  SelectDialogFont();
  WaitCursor = LoadCursorA(nullptr, IDC_WAIT);
  ArrowCursor = LoadCursorA(nullptr, IDC_ARROW);
  InstanceHandle = instance;
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  DWORD version = GetVersion();
  LoadShellModule();
  if (!AllocateTextBuffers()) {
    // Nothing can be formatted yet: the fixed text is shown as it stands, and the
    // process ends, which gives back whatever was had.
    return RefuseToStart(NotEnoughMemoryText, MB_ICONERROR);
  }
  TakeProgramPath();

  AbortTarget startUp;
  PushAbortTarget(&startUp);
  if (__builtin_setjmp(startUp.jumpBuffer)) return AbortPoint.code;

  PrepareImage();
  ChooseLanguage();
  // A changed entry point ends the program at once; an incomplete image only after the
  // information box and the system test.
  int refusal = CheckPreparedImage();
  if (refusal == MsgDamaged) return RefuseToStart(MessageText(MsgDamaged), MB_ICONERROR);
  if (Switches.help) {
    ShowSwitchesHelp();
    return 0;
  }
  if (Switches.info) {
    if (!Switches.silent) ShowTextBox(nullptr, InfoText, OptionCodePage, MB_OK);
    return 0;
  }
  if (IsWin32s(version)) return RefuseToStart(MessageText(MsgNeedsWin32), 0);
  HasNewShell = (version & 0xFF) >= 4;
  if (refusal != kImagePasses) return RefuseToStart(MessageText(MsgIncompleteImage), MB_ICONERROR);
  TakeDefaultsFromFlags();
  RegisterMeterClass(InstanceHandle);
  CheckWholeFile();
  if (!AskStartupQuestion()) return kAbortCancelled;
  Unattended = (SfxHeader.flags & FlagUnattendedByDefault) != 0;
  ApplyAutoSwitch();
  // Only now: a relative folder on the command line was the caller's.
  MakeExecutableFolderCurrent();
  if (!PrepareInstallerRun()) return kAbortFailed;
  if (Switches.silent)
    RunSilently();
  else
    RunMainDialog();
  ExitCode = FinishInstallerRun(ExitCode);

  PopAbortTarget(&startUp);
  CleanUp();
  return ExitCode;
}
