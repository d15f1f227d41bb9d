// Records the dialog calls of extraction and serves queued window messages.
#include "platform/host/host_ui.h"

#include <deque>

namespace {
// Tests read these lines through HostUiLog. Messages leave the queue in the order QueueHostMessage
// added them.
std::vector<std::string> uiLog;
std::deque<MSG> messages;
}  // namespace

std::vector<std::string>& HostUiLog() { return uiLog; }

void QueueHostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG queued = {};
  queued.hwnd = window;
  queued.message = message;
  queued.wParam = wParam;
  queued.lParam = lParam;
  messages.push_back(queued);
}

void ResetHostUi() {
  uiLog.clear();
  messages.clear();
}

BOOL PeekMessageA(MSG* message, HWND, UINT, UINT, UINT remove) {
  // The window and message-range filters are ignored, so the oldest queued message is returned. It
  // stays queued unless PM_REMOVE is given.
  if (messages.empty()) return FALSE;
  *message = messages.front();
  if (remove & PM_REMOVE) messages.pop_front();
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* message) {
  uiLog.push_back("dispatch " + std::to_string(message->message));
  return 0;
}

HWND GetParent(HWND) { return nullptr; }

HCURSOR SetCursor(HCURSOR cursor) {
  uiLog.push_back(cursor ? "cursor" : "cursor none");
  return nullptr;
}

LRESULT SendDlgItemMessageA(HWND, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  // For example, id 12, message 1024, wParam 0 and lParam 5 log "send 12 1024 0 5".
  uiLog.push_back("send " + std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                  std::to_string(lParam));
  return 0;
}

BOOL SetDlgItemTextA(HWND, int id, LPCSTR text) {
  uiLog.push_back("text " + std::to_string(id) + " " + text);
  return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  // The window handle is an id made by GetDlgItem, so this logs "text <id> <text>".
  return SetDlgItemTextA(nullptr, static_cast<int>(reinterpret_cast<intptr_t>(window)), text);
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  char bytes[4096];
  // When conversion fails, for example for text longer than 4096 bytes, an empty text is logged.
  if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr)) bytes[0] = 0;
  return SetWindowTextA(window, bytes);
}

// Controls have no windows of their own on the host; an id stands for its control.
HWND GetDlgItem(HWND, int id) { return reinterpret_cast<HWND>(static_cast<intptr_t>(id)); }

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  // The handle is logged as a number, which is the control id for handles made by GetDlgItem.
  uiLog.push_back("invalidate " + std::to_string(reinterpret_cast<intptr_t>(window)) + (erase ? " erase" : ""));
  return TRUE;
}

BOOL UpdateWindow(HWND) {
  uiLog.push_back("update");
  return TRUE;
}
