// Texts to UTF-16 for the boxes and windows. A text longer than the buffers (which hold
// any formatted message) is shown empty rather than cut in a character.
#include "control/shown_text.h"

const char ProgramCaption[] = "Tarvex Self-Extractor";
UINT OptionCodePage = CP_ACP;
UINT CatalogCodePage = CP_ACP;
LPCSTR BoxCaption;

namespace {
const int kWideCapacity = 1100;  // any formatted message (1025 bytes) or option text
const DWORD kWindows9x = 0x80000000;

WCHAR WideText[kWideCapacity];
WCHAR WideCaption[kWideCapacity];

const WCHAR* Widen(LPCSTR text, UINT codePage, WCHAR* wide) {
  if (!MultiByteToWideChar(codePage, 0, text, -1, wide, kWideCapacity)) wide[0] = 0;
  return wide;
}
}  // namespace

int ShowTextBox(HWND owner, LPCSTR text, UINT codePage, UINT flags) {
  return MessageBoxW(owner, Widen(text, codePage, WideText), Widen(BoxCaption ? BoxCaption : ProgramCaption, OptionCodePage, WideCaption), flags);
}

void SetShownText(HWND window, int id, LPCSTR text, UINT codePage) {
  if (id) window = GetDlgItem(window, id);
  Widen(text, codePage, WideText);
  if (!(GetVersion() & kWindows9x)) {
    SetWindowTextW(window, WideText);
    return;
  }
  char ansi[kWideCapacity * 2];
  WideCharToMultiByte(CP_ACP, 0, WideText, -1, ansi, sizeof ansi, nullptr, nullptr);
  SetWindowTextA(window, ansi);
}

void MakeAnsi(char* text, int capacity) {
  Widen(text, CP_UTF8, WideText);
  WideCharToMultiByte(CP_ACP, 0, WideText, -1, text, capacity, nullptr, nullptr);
  text[capacity - 1] = 0;
}
