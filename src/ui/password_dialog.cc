// The password dialog. Its template is inflated from the program's second stored stream
// into a block that lives for one call; Password outlives the dialog and is replaced
// only by a confirmed, non-empty text.
#include "ui/password_dialog.h"

#include <string.h>

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/shown_text.h"
#include "control/startup_state.h"
#include "extract/archive_input.h"
#include "image/catalog_sizes.h"
#include "image/message_catalog.h"
#include "ui/dialog_font.h"
#include "ui/main_dialog.h"
#include "ui/small_dialogs.h"
#include "ui/ui_state.h"

namespace {
const int kPasswordRead = 255;  // at most 254 characters


// The dialog's result: its EndDialog value, -1 when it could not be made, 0 when the
// template's global copy could not be had.
INT_PTR RunPasswordTemplate(const BYTE* block, HWND owner) {
  // Fixed memory: the handle is the pointer, nothing to lock.
  BYTE* copy = static_cast<BYTE*>(GlobalAlloc(GPTR, kPasswordBlockSize));
  if (!copy) return 0;
  memcpy(copy, block, kPasswordBlockSize);
  ++AbortPoint.messageLoopDepth;
  INT_PTR result = RunDialogTemplate(copy, owner, PasswordDialogProc);
  --AbortPoint.messageLoopDepth;
  GlobalFree(copy);
  return result;
}

// OK: a typed text replaces Password and ends the dialog; an empty box does nothing, and
// when the new block cannot be had Password is none and the dialog stays.
void ConfirmPassword(HWND dialog) {
  char typed[kPasswordRead];
  // WM_GETTEXT is what GetDlgItemText sends; the stub imports one function fewer.
  int length = static_cast<int>(
      SendDlgItemMessageA(dialog, IDC_PASSWORD, WM_GETTEXT, kPasswordRead, reinterpret_cast<LPARAM>(typed)));
  if (length <= 0) return;
  if (Password) LocalFree(const_cast<char*>(Password));
  char* copy = static_cast<char*>(LocalAlloc(LPTR, length + 1));
  Password = copy;
  if (!copy) return;
  lstrcpynA(copy, typed, length + 1);
  EndDialog(dialog, 1);
}

// The low byte of the dialog's result: OK 1, Cancel 0, a dialog that could not be made 0xFF.
int RunPasswordDialog(HWND owner) {
  BYTE* block = static_cast<BYTE*>(LocalAlloc(LPTR, kPasswordBlockSize));
  if (!block) ShowFatal(NotEnoughMemoryText);
  TakeSmallDialogTemplate(block, MsgPasswordTemplate, 0);
  INT_PTR result = RunPasswordTemplate(block, owner);
  LocalFree(block);
  return static_cast<int>(result & 0xFF);
}
}  // namespace

bool ShowPasswordDialog(HWND owner) {
  if (!PasswordWanted) return true;
  // OK and a dialog that could not be made go on; Cancel stops.
  return RunPasswordDialog(owner) != 0;
}

void AskPasswordInDialog() {
  ShowBox(MainWindow, MessageText(MsgWrongPassword), MB_OK | MB_ICONEXCLAMATION);
  if (RunPasswordDialog(MainWindow) != 1) AbortWithCode(kAbortCancelled);
}

INT_PTR CALLBACK PasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDialogFont(dialog);
      CentreOnScreen(dialog);
      // The builder's caption (its product's name) replaces ours in the title.
      if (BoxCaption) SetShownText(dialog, 0, BoxCaption, OptionCodePage);
      return TRUE;
    case WM_SETFONT:
      SendDialogFont(GetDlgItem(dialog, IDC_PASSWORD));
      return FALSE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        ConfirmPassword(dialog);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
