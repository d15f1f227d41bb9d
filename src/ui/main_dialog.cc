// The main dialog's procedure: initialisation, the font, the command dispatch and the
// progress timer. The procedure is re-entered while Unzip runs, since abort polling
// dispatches paint and timer messages; the timer handler touches only the progress
// display's state.
#include "ui/main_dialog.h"

#include <string.h>

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/shell_module.h"
#include "control/shown_text.h"
#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "extract/output_paths.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "launch/launch.h"
#include "ui/dialog_font.h"
#include "ui/ui_state.h"
#include "ui/unzip_folder.h"

namespace {
const int kIntroNameLimit = 24;   // longer file names are called "this self-extractor file"
const int kIntroSize = 300;
const int kCaptionSize = kPathCapacity + 40;  // "Tarvex Self-Extractor - " and the name
const int kFolderLimit = 260;
const UINT_PTR kMeterTimerId = 69;

bool HasFolderBrowser() {
  return HasNewShell && ShellModule.browseForFolder && ShellModule.getMalloc && ShellModule.getPathFromIdList;
}

void SetIntroLine(HWND dialog, const char* fileName) {
  const char* name = lstrlenA(fileName) <= kIntroNameLimit ? fileName : MessageText(MsgThisFile);
  char intro[kIntroSize];
  wsprintfA(intro, MessageText(MsgIntro), name);
  SetShownText(dialog, IDC_INTRO, intro, CatalogCodePage);
}

// The builder's caption when it gave one (its product's name), else "Setup" or our name
// and the file's.
void SetCaption(HWND dialog, const char* fileName) {
  if (BoxCaption) {
    SetShownText(dialog, 0, BoxCaption, OptionCodePage);
  } else if (SfxHeader.flags & FlagCaptionAsTitle) {
    SetShownText(dialog, 0, MessageText(MsgSetupTitle), CatalogCodePage);
  } else {
    char caption[kCaptionSize];
    wsprintfA(caption, "%s - %s", ProgramCaption, fileName);
    SetWindowTextA(dialog, caption);
  }
}

// The buttons the builder leaves out of the dialog; those left in the right-hand column
// close up, top to bottom, so that no gap shows where one was.
void HideLeftOutButtons(HWND dialog) {
  static const struct {
    DWORD flag;  // 0: always shown
    int id;
  } kColumn[] = {{0, IDOK},
                 {FlagNoArchiverButton, IDC_RUNARCHIVER},
                 {0, IDCANCEL},
                 {FlagNoAboutButton, IDC_ABOUT},
                 {FlagNoHelpButton, IDC_HELPBTN}};
  const int kButtons = sizeof kColumn / sizeof kColumn[0];
  RECT places[kButtons];
  for (int i = 0; i < kButtons; ++i) GetWindowRect(GetDlgItem(dialog, kColumn[i].id), &places[i]);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(places), 2 * kButtons);
  int next = 0;
  for (int i = 0; i < kButtons; ++i) {
    HWND button = GetDlgItem(dialog, kColumn[i].id);
    if (SfxHeader.flags & kColumn[i].flag) {
      ShowWindow(button, SW_HIDE);
      continue;
    }
    SetWindowPos(button, nullptr, places[next].left, places[next].top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ++next;
  }
}

BOOL InitialiseMainDialog(HWND dialog) {
  SendDialogFont(dialog);
  CentreOnScreen(dialog);
  if (!HasFolderBrowser()) {
    HWND browse = GetDlgItem(dialog, IDC_BROWSE);
    if (browse) DestroyWindow(browse);
  }
  SendDlgItemMessageA(dialog, IDC_OVERWRITE, BM_SETCHECK, OverwriteAll ? BST_CHECKED : BST_UNCHECKED, 0);
  ShowDialogItem(dialog, IDC_METER, SW_HIDE);
  CurrentRun.going = false;
  const char* fileName = FileNamePart(ProgramPath);
  SetIntroLine(dialog, fileName);
  SetCaption(dialog, fileName);
  SendDlgItemMessageA(dialog, IDC_FOLDER, EM_LIMITTEXT, kFolderLimit, 0);
  CompleteUnzipFolder();
  SetDlgItemTextA(dialog, IDC_FOLDER, UnzipFolder);
  MainWindow = dialog;
  ShowDialogItem(dialog, IDC_RUNAFTER, SW_HIDE);
  HideLeftOutButtons(dialog);
  SetDlgItemTextA(dialog, IDC_STATUS, "");
  if (Unattended) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  SetForegroundWindow(dialog);
  SetActiveWindow(dialog);
  return TRUE;  // the focus goes to the first tab stop, the folder box
}

// The progress timer fires at most once in effect. While a box or dialog owned by the
// main dialog is active its ticks are ignored and it keeps running.
void TickMeterTimer(HWND dialog, WPARAM id) {
  if (id != kMeterTimerId || GetLastActivePopup(dialog) != dialog) return;
  if (MeterTimer) KillTimer(dialog, kMeterTimerId);
  MeterTimer = 0;
  HWND meter = GetDlgItem(dialog, IDC_METER);
  if (!meter || !CurrentRun.going || CurrentRun.bytesDone * 3 >= TotalSizeOf(SfxHeader)) return;
  ShowDialogItem(dialog, IDC_STATUS, SW_HIDE);
  CurrentRun.meterVisible = true;
  ShowWindow(meter, SW_SHOW);
  InvalidateRect(meter, nullptr, FALSE);
}

// Commands come with notification code 0 only: button clicks, Enter and Escape.
void RunCommand(HWND dialog, WPARAM command) {
  switch (command) {
    case IDOK:
      RunUnzipCommand(dialog);
      break;
    case IDCANCEL:
      EndDialog(dialog, 1);
      break;
    case IDC_HELPBTN:
      ShowHelp();
      break;
    case IDC_ABOUT:
      ShowAbout(dialog);
      break;
    case IDC_RUNARCHIVER:
      if (OpenInArchiver()) EndDialog(dialog, 1);
      break;
    case IDC_BROWSE:
      BrowseForFolder(dialog);
      break;
  }
}
}  // namespace

void RunMainDialog() {
  // Fixed memory: the handle is the pointer, nothing to lock.
  BYTE* copy = static_cast<BYTE*>(GlobalAlloc(GPTR, kMainTemplateCopySize));
  if (!copy) return;
  const char* stored = MessageText(MsgMainDialogTemplate);
  memcpy(copy, stored, kMainTemplateCopySize);
  // An abort to start-up from inside this loop ends the process (see AbortWithCode).
  ++AbortPoint.messageLoopDepth;
  RunDialogTemplate(copy, nullptr, MainDialogProc);
  --AbortPoint.messageLoopDepth;
  MainWindow = nullptr;
  GlobalFree(copy);
}

INT_PTR RunDialogTemplate(const BYTE* copy, HWND owner, DLGPROC procedure) {
  if (GetVersion() & 0x80000000)
    return DialogBoxIndirectParamA(InstanceHandle, reinterpret_cast<LPCDLGTEMPLATEA>(copy), owner, procedure, 0);
  return DialogBoxIndirectParamW(InstanceHandle, reinterpret_cast<LPCDLGTEMPLATEW>(copy), owner, procedure, 0);
}

void ShowDialogItem(HWND dialog, int id, int how) {
  HWND control = GetDlgItem(dialog, id);
  if (control) ShowWindow(control, how);
}

void CentreOnScreen(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  int x = (GetSystemMetrics(SM_CXSCREEN) + frame.left - frame.right) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) + frame.top - frame.bottom) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return InitialiseMainDialog(dialog);
    case WM_SETFONT:
      // The font reaches only the intro and status lines; the rest keep the template's.
      SendDialogFont(GetDlgItem(dialog, IDC_INTRO));
      SendDialogFont(GetDlgItem(dialog, IDC_STATUS));
      return FALSE;
    case WM_COMMAND:
      RunCommand(dialog, wParam);
      return TRUE;
    case WM_TIMER:
      TickMeterTimer(dialog, wParam);
      return TRUE;
    default:
      return FALSE;
  }
}
