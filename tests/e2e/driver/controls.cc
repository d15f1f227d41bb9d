// Control lookup by id and bounded cross-process text reading for the Wine driver. A
// text is read as its length and then its characters, again if it changed in between.
#include "controls.h"

#include <vector>

#include "text_codec.h"
#include "wait_limits.h"

namespace {

struct ControlSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchControlId(HWND control, LPARAM parameter) {
  auto* search = reinterpret_cast<ControlSearch*>(parameter);
  if (GetDlgCtrlID(control) != search->id) return TRUE;
  search->found = control;
  return FALSE;
}

}  // namespace

// No SMTO_ABORTIFHUNG: it gives up on a program that has not looked at its messages for
// five seconds, which a busy one under the emulator on a crowded machine may well do.
bool SendBoundedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, GetScenarioMsLeft(), result) != 0;
}

HWND FindControl(HWND window, int id) {
  ControlSearch search = {id, nullptr};
  EnumChildWindows(window, MatchControlId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool ReadControlText(HWND control, std::string* text) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    DWORD_PTR length = 0;
    if (!SendBoundedMessage(control, WM_GETTEXTLENGTH, 0, 0, &length)) return false;
    std::vector<wchar_t> buffer(length + 2, L'\0');
    DWORD_PTR copied = 0;
    if (!SendBoundedMessage(control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                            &copied)) {
      return false;
    }
    buffer.back() = L'\0';
    *text = ConvertToUtf8(buffer.data());
    if (copied == length) return true;  // another count means it changed meanwhile
  }
  return true;
}

std::string ReadCaption(HWND window) {
  wchar_t buffer[1024] = L"";
  int length = InternalGetWindowText(window, buffer, 1024);
  return ConvertToUtf8(std::wstring(buffer, length > 0 ? length : 0));
}
