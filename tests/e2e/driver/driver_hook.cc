// driver_hook.dll: a WH_GETMESSAGE hook that Windows loads into the program under test.
// Barrier: messages posted to one thread are taken in order, so when the program takes
// the barrier, all input posted before it has been taken and handled. Icon query: icon
// handles only mean something inside their process, so the icon is named here; the same
// holds for a control's font. Key state: GetKeyState reads the thread's own state.
#include <windows.h>

#include "hook_protocol.h"

namespace {

// Shared icons are cached per process, so a message box's icon is one of these handles.
int NameIcon(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[16] = L"";
    GetClassNameW(child, className, 16);
    if (!IsWindowVisible(child) || lstrcmpiW(className, L"Static") != 0 ||
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
      continue;
    }
    HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    if (icon == nullptr) return kIconNone;
    const int answers[] = {kIconError, kIconQuestion, kIconWarning, kIconInformation};
    for (int i = 0; i < 4; ++i) {
      // IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK
      if (icon == LoadIconW(nullptr, MAKEINTRESOURCEW(32513 + i))) return answers[i];
    }
    return kIconOther;
  }
  return kIconNone;
}

// The thread's own key state is what GetKeyState reads, so the key counts as held for
// everything this thread does until it is released the same way.
void SetKeyState(DWORD argument) {
  BYTE keys[256];
  if (!GetKeyboardState(keys)) return;
  BYTE& key = keys[(argument >> 1) & 0xFF];
  key = static_cast<BYTE>((argument & 1) ? (key | 0x80) : (key & ~0x80));
  SetKeyboardState(keys);
}

// Fonts are objects of their process, so the control's font is read here and copied
// into the driver's reply area.
int DescribeFont(const MSG& request) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(request.hwnd, WM_GETFONT, 0, 0));
  if (font == nullptr) return 1;
  wchar_t name[80];
  FormatReplyAreaName(static_cast<DWORD>(request.lParam), RequestSequence(request.wParam), name);
  HANDLE area = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
  if (area == nullptr) return 1;
  void* view = MapViewOfFile(area, FILE_MAP_WRITE, 0, 0, sizeof(LOGFONTW));
  if (view != nullptr) {
    GetObjectW(font, sizeof(LOGFONTW), view);
    UnmapViewOfFile(view);
  }
  CloseHandle(area);
  return 0;
}

void Answer(const MSG& request, int answer) {
  wchar_t name[80];
  FormatReplyEventName(static_cast<DWORD>(request.lParam), RequestSequence(request.wParam), answer, name);
  HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name);
  if (event != nullptr) {
    SetEvent(event);
    CloseHandle(event);
  }
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK DriverGetMessageHook(int code, WPARAM removal,
                                                                       LPARAM message) {
  static const UINT barrier = RegisterWindowMessageW(kBarrierMessageName);
  static const UINT iconQuery = RegisterWindowMessageW(kIconQueryMessageName);
  static const UINT keyState = RegisterWindowMessageW(kKeyStateMessageName);
  static const UINT fontQuery = RegisterWindowMessageW(kFontQueryMessageName);
  const MSG* taken = reinterpret_cast<const MSG*>(message);
  if (code == HC_ACTION && removal == PM_REMOVE) {
    if (taken->message == barrier) Answer(*taken, 0);
    if (taken->message == iconQuery) Answer(*taken, NameIcon(taken->hwnd));
    if (taken->message == fontQuery) Answer(*taken, DescribeFont(*taken));
    if (taken->message == keyState) {
      SetKeyState(RequestArgument(taken->wParam));
      Answer(*taken, 0);
    }
  }
  return CallNextHookEx(nullptr, code, removal, message);
}
