// Input for the program under test, posted to its queue as the system would deliver it,
// each press and release followed by a wait until the program has taken it
// (target_hook.h), so the next step sees the effect and a key's WM_CHAR comes between its
// WM_KEYDOWN and WM_KEYUP, as when a person holds a key for a moment.
#include "user_input.h"

#include "controls.h"
#include "target_hook.h"
#include "text_codec.h"

namespace {

bool CheckWindow(HWND window, std::string* error) {
  if (window != nullptr && IsWindow(window)) return true;
  *error = window == nullptr ? "no open window" : "the window has closed";
  return false;
}

// The control a person could use: it exists, is shown and is enabled.
HWND FindUsableControl(HWND window, int id, std::string* error) {
  if (!CheckWindow(window, error)) return nullptr;
  HWND control = FindControl(window, id);
  std::string name = "control " + std::to_string(id);
  if (control == nullptr) *error = "no " + name;
  else if (!IsWindowVisible(control)) *error = name + " is hidden";
  else if (!IsWindowEnabled(control)) *error = name + " is disabled";
  else return control;
  return nullptr;
}

// A message to a window that has closed meanwhile is lost, as it would be for a person
// whose key release lands after the press closed the window: that is no failure.
bool Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam, std::string* error) {
  if (PostMessageW(target, message, wParam, lParam) || !IsWindow(target)) return true;
  *error = "PostMessage failed with error " + std::to_string(GetLastError());
  return false;
}

LPARAM MakeKeyData(unsigned virtualKey, bool release) {
  UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  LPARAM data = 1 | (static_cast<LPARAM>(scanCode & 0xFF) << 16);
  if (release) data |= (1u << 30) | (1u << 31);
  return data;
}

}  // namespace

bool SetControlText(HWND window, int id, const std::string& text, std::string* error) {
  HWND control = FindUsableControl(window, id, error);
  if (control == nullptr) return false;
  std::wstring wide = ConvertToWide(text);
  DWORD_PTR result = 0;
  if (!SendBoundedMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), &result) || !result) {
    *error = "control " + std::to_string(id) + " did not take the text";
    return false;
  }
  return true;
}

bool PressButton(HWND window, int id, std::string* error) {
  HWND control = FindUsableControl(window, id, error);
  if (control == nullptr) return false;
  HWND parent = GetParent(control);
  TargetThread thread = FindTargetThread(parent);
  return Post(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control),
              error) &&
         WaitForPostedInput(thread, error);
}

bool ClickWindow(HWND window, bool hasId, int id, std::string* error) {
  HWND target = hasId ? FindUsableControl(window, id, error) : window;
  if (target == nullptr || !CheckWindow(target, error)) return false;
  RECT client = {};
  GetClientRect(target, &client);
  LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
  TargetThread thread = FindTargetThread(target);
  return Post(target, WM_LBUTTONDOWN, MK_LBUTTON, centre, error) &&
         WaitForPostedInput(thread, error) && Post(target, WM_LBUTTONUP, 0, centre, error) &&
         WaitForPostedInput(thread, error);
}

// The key goes to the focus window. No WM_CHAR is posted: the program's TranslateMessage
// makes it from WM_KEYDOWN, as for a real key, and posting one too would type it twice.
bool PressKey(HWND window, unsigned virtualKey, std::string* error) {
  if (!CheckWindow(window, error)) return false;
  GUITHREADINFO guiInfo = {};
  guiInfo.cbSize = sizeof guiInfo;
  HWND target = window;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &guiInfo) &&
      guiInfo.hwndFocus != nullptr && IsChild(window, guiInfo.hwndFocus)) {
    target = guiInfo.hwndFocus;
  }
  TargetThread thread = FindTargetThread(target);
  return Post(target, WM_KEYDOWN, virtualKey, MakeKeyData(virtualKey, false), error) &&
         WaitForPostedInput(thread, error) &&
         Post(target, WM_KEYUP, virtualKey, MakeKeyData(virtualKey, true), error) &&
         WaitForPostedInput(thread, error);
}

bool HoldKey(HWND window, unsigned virtualKey, bool down, std::string* error) {
  if (!CheckWindow(window, error)) return false;
  if (virtualKey == 0 || virtualKey > 0xFF) {
    *error = "no such virtual key: " + std::to_string(virtualKey);
    return false;
  }
  return SetTargetKeyState(window, virtualKey, down, error);
}

bool PressCloseBox(HWND window, std::string* error) {
  if (!CheckWindow(window, error)) return false;
  TargetThread thread = FindTargetThread(window);
  return Post(window, WM_SYSCOMMAND, SC_CLOSE, 0, error) && WaitForPostedInput(thread, error);
}
