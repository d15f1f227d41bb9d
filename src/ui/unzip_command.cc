// The Unzip command: the folder check, the password, one extraction with its progress
// display, and the result. Close becomes the default button for good at its start;
// Unzip is enabled again on every way out.
#include "control/abort_point.h"
#include "control/installer_state.h"
#include "control/messages.h"
#include "control/startup_state.h"
#include "extract/archive_input.h"
#include "extract/archive_walk.h"
#include "extract/extract_state.h"
#include "extract/made_folders.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "ui/main_dialog.h"
#include "ui/meter.h"
#include "ui/password_dialog.h"
#include "ui/ui_state.h"
#include "ui/unzip_folder.h"
#include "control/shown_text.h"

namespace {
const UINT_PTR kMeterTimerId = 69;
const UINT kMeterTimerMs = 500;
const int kFolderRead = 261;  // at most 260 characters
// Archives whose end record lies this far into the file show the Meter at once.
const int32_t kLargeArchiveOffset = 0x80000;
const int kResultSize = 100;
const char kUnsupportedFolderText[] =
    "The selected folder contains unsupported\ncharacters, please choose a different folder.";

void MakeCloseTheDefault(HWND dialog) {
  SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
  SendDlgItemMessageA(dialog, IDOK, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  SendDlgItemMessageA(dialog, IDCANCEL, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
}

// Reads the folder box and check box back; false after telling the user why the folder
// cannot be used.
bool TakeDialogChoices(HWND dialog) {
  OverwriteAll = SendDlgItemMessageA(dialog, IDC_OVERWRITE, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // WM_GETTEXT is what GetDlgItemText sends; the stub imports one function fewer.
  SendDlgItemMessageA(dialog, IDC_FOLDER, WM_GETTEXT, kFolderRead, reinterpret_cast<LPARAM>(UnzipFolder));
  if (!UnzipFolder[0]) {
    ShowBox(dialog, MessageText(MsgNoFolder), MB_OK | MB_ICONERROR);
    return false;
  }
  if (HasUnsupportedChars(UnzipFolder)) {
    ShowBox(dialog, kUnsupportedFolderText, MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

// The Meter shows at once for a large or spanned archive, or when the timer cannot be
// had; otherwise the status line shows first and the timer decides.
void PrepareProgressDisplay(HWND dialog) {
  CurrentRun.meterVisible = false;
  if (!GetDlgItem(dialog, IDC_METER)) return;
  SendDlgItemMessageA(dialog, IDC_METER, METER_SETPOS, 0, 0);
  SendDlgItemMessageA(dialog, IDC_METER, METER_SETRANGE, 100, 0);
  MeterTimer = 0;
  if (SfxHeader.endRecordOffsetHigh == 0 && static_cast<int32_t>(SfxHeader.endRecordOffset) < kLargeArchiveOffset &&
      !(SfxHeader.flags & FlagSpanned))
    MeterTimer = SetTimer(dialog, kMeterTimerId, kMeterTimerMs, nullptr);
  if (MeterTimer) return;
  ShowDialogItem(dialog, IDC_STATUS, SW_HIDE);
  ShowDialogItem(dialog, IDC_METER, SW_SHOW);
  CurrentRun.meterVisible = true;
}

void RepaintMainWindow() {
  InvalidateRect(MainWindow, nullptr, FALSE);
  UpdateWindow(MainWindow);
}

// Once the Meter has been shown the status line stays hidden for the dialog's life;
// The run's meterVisible keeps its value.
void WindDownProgressDisplay(HWND dialog) {
  if (MeterTimer) KillTimer(dialog, kMeterTimerId);
  MeterTimer = 0;
  SendDlgItemMessageA(dialog, IDC_METER, METER_SETPOS, 100, 0);
  RepaintMainWindow();
  if (CurrentRun.meterVisible) ShowDialogItem(dialog, IDC_METER, SW_HIDE);
  RepaintMainWindow();
  SetDlgItemTextA(dialog, IDC_STATUS, "");
}

void ReportResult(HWND dialog, int code) {
  if (code != 0) {
    SetShownText(dialog, IDC_STATUS, MessageText(MsgUnzipAborted), CatalogCodePage);
    // Cancel at the overwrite question returns to the dialog; every other end closes it.
    if (CurrentRun.standingAnswer != IDCANCEL) EndDialog(dialog, 1);
    return;
  }
  Installer.unzipped = true;
  char result[kResultSize];
  wsprintfA(result, MessageText(MsgFilesUnzipped), CurrentRun.fileCount);
  SetShownText(dialog, IDC_STATUS, result, CatalogCodePage);
  // A program to run after the unzip takes the place of the result box.
  if (Unattended || Installer.program[0])
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  else
    ShowBox(MainWindow, result, MB_OK);
}
}  // namespace

void RunUnzipCommand(HWND dialog) {
  MakeCloseTheDefault(dialog);
  if (!TakeDialogChoices(dialog)) {
    // Unattended, nobody is there to give another folder: the program ends.
    if (Unattended) {
      ExitCode = kAbortFailed;
      EndDialog(dialog, 1);
    }
  } else {
    SetDlgItemTextA(dialog, IDC_STATUS, "");
    if (ShowPasswordDialog(dialog)) {
      PrepareProgressDisplay(dialog);
      CurrentRun.bytesDone = CurrentRun.bytesAtLastUpdate = 0;
      CurrentRun.fileCount = 0;
      NoteUnzipFolderBeforeRun();
      AskPasswordAgain = AskPasswordInDialog;
      ExitCode = RunExtraction();
      if (ExitCode != 0) RemoveEmptyFoldersMadeByRun();
      WindDownProgressDisplay(dialog);
      ReportResult(dialog, ExitCode);
    } else {
      ExitCode = kAbortCancelled;
    }
  }
  EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
}
