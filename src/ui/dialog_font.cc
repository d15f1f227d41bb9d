// The dialog font for code pages 874, 932, 936, 949 and 950. It is made once, never
// deleted, and reaches only the controls that each dialog names.
#include "ui/dialog_font.h"

#include "control/startup_state.h"
#include "ui/ui_state.h"

namespace {
bool IsDialogFontCodePage(UINT codePage) {
  return codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}
}  // namespace

void SelectDialogFont() {
  UseDialogFont = IsDialogFontCodePage(GetACP());
  if (!UseDialogFont) return;
  // Every other field 0: default width, weight and output precision, upright, plain.
  // 14 pixels at 96 pixels per inch, and as many more as the screen has: the program
  // declares itself DPI aware, so Windows no longer stretches the dialog for it.
  HDC screen = GetDC(nullptr);
  LOGFONTA font = {};
  font.lfHeight = (14 * (screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96) + 48) / 96;
  if (screen) ReleaseDC(nullptr, screen);
  font.lfCharSet = SHIFTJIS_CHARSET;  // 128 on all five code pages alike
  font.lfClipPrecision = CLIP_LH_ANGLES | CLIP_STROKE_PRECIS;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH;
  lstrcpynA(font.lfFaceName, "Helv", LF_FACESIZE);
  DialogFont = CreateFontIndirectA(&font);
}

void SendDialogFont(HWND window) {
  if (UseDialogFont && DialogFont && window)
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont), TRUE);
}
