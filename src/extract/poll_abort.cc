// Abort polling. Paint, timer and other messages are dispatched, so the dialog and its
// progress bar keep drawing; input aimed elsewhere is dropped.
#include "extract/poll_abort.h"

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/shown_text.h"
#include "control/startup_state.h"
#include "image/message_catalog.h"
#include "platform/win32.h"

namespace {
bool IsCursorMessage(UINT message) {
  return message == WM_SETCURSOR || message == WM_NCMOUSEMOVE || message == WM_MOUSEMOVE;
}

bool IsInputMessage(UINT message) {
  return message == WM_VKEYTOITEM || message == WM_KEYDOWN || message == WM_CHAR || message == WM_NCLBUTTONDOWN ||
         message == WM_NCLBUTTONDBLCLK || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
}

bool IsForMainWindow(HWND window) {
  return MainWindow && (window == MainWindow || GetParent(window) == MainWindow);
}
}  // namespace

bool PollAbort() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (IsCursorMessage(message.message)) {
      SetCursor(WaitCursor);
    } else if (IsInputMessage(message.message)) {
      // Format note: a character message of a key being pressed has bit 31 clear.
      if (message.message == WM_CHAR && !(static_cast<DWORD>(message.lParam) & 0x80000000u)) continue;
      if (IsForMainWindow(message.hwnd))
        return ShowBox(MainWindow, MessageText(MsgAskAbort),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    } else {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return false;
}

void PollAbortAfterWrite() {
  if (PollAbort()) AbortWithCode(kAbortCancelled);
}
