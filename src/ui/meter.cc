// The Meter's window procedure and painting. The text is drawn twice from one anchor,
// clipped once to the filled part (the selection's colours) and once to the rest (the
// window's text colours), so it reads as one centred line whose letters change colour
// where the fill ends; each part keeps the contrast the system gives its pair.
#include "ui/meter.h"

#include "extract/extract_state.h"
#include "extract/output_paths.h"
#include "image/message_catalog.h"

namespace {
const char kMeterClassName[] = "Meter";
const int kRangeWord = 0;     // window word offsets in the 4 extra bytes
const int kPositionWord = 2;
// Sized for the longest text: the file-name part of an entry is at most its whole name.
const int kMeterTextSize = kLongestEntryName + 64;

void StoreWord(HWND window, int index, WPARAM value) {
  SetWindowWord(window, index, static_cast<WORD>(value));
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// The text and background colours for the next piece of text.
void SetColours(HDC dc, COLORREF text, COLORREF background) {
  SetTextColor(dc, text);
  SetBkColor(dc, background);
}

void PaintMeter(HWND window) {
  int range = static_cast<int>(SendMessageA(window, METER_GETRANGE, 0, 0));
  int position = static_cast<int>(SendMessageA(window, METER_GETPOS, 0, 0));
  if (range == 0) {
    range = 1;
    position = 0;
  }
  char text[kMeterTextSize];
  int length = wsprintfA(text, MessageText(MsgUnzipping), FileNamePart(CurrentEntry.displayName));

  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HGDIOBJ previous = SelectMeterFont(dc, nullptr, true);
  COLORREF fill = GetSysColor(COLOR_HIGHLIGHT), paper = GetSysColor(COLOR_HIGHLIGHTTEXT);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SetColours(dc, paper, fill);

  RECT client;
  GetClientRect(window, &client);
  int width = client.right;
  RECT filled = {0, 0, width * position / range, client.bottom};
  int x = width / 2;
  int y = 0;
  SIZE letter;
  if (GetTextExtentPoint32A(dc, "X", 1, &letter)) {
    // Format note: a quarter of the free height, an arithmetic shift, not a half.
    y = (client.bottom - letter.cy) >> 2;
    ExtTextOutA(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &filled, text, length, nullptr);
  }
  // The rest takes the window's own text colours, not the fill colour on white: that
  // pair reads at about 3:1 in common themes, below the 4.5:1 that small text needs.
  RECT rest = {filled.right, 0, width, client.bottom};
  SetColours(dc, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
  ExtTextOutA(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &rest, text, length, nullptr);

  SelectMeterFont(dc, previous, false);
  EndPaint(window, &paint);
}
}  // namespace

void RegisterMeterClass(HINSTANCE instance) {
  WNDCLASSA meterClass = {};
  meterClass.style = CS_HREDRAW | CS_VREDRAW;
  meterClass.lpfnWndProc = MeterWindowProc;
  meterClass.cbWndExtra = 4;
  meterClass.hInstance = instance;
  meterClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  meterClass.lpszClassName = kMeterClassName;
  RegisterClassA(&meterClass);
}

HGDIOBJ SelectMeterFont(HDC dc, HGDIOBJ previous, bool create) {
  if (!create) {
    if (!previous) return nullptr;
    HGDIOBJ own = SelectObject(dc, previous);
    if (own) DeleteObject(own);
    return nullptr;
  }
  HDC display = GetDC(nullptr);
  int pixelsPerInch = display ? GetDeviceCaps(display, LOGPIXELSY) : 0;
  LOGFONTA font = {};
  font.lfHeight = -(6 * pixelsPerInch) / 72;  // 6 points; 96 pixels per inch give -8
  font.lfCharSet = SHIFTJIS_CHARSET;
  lstrcpynA(font.lfFaceName, "MS Sans Serif", LF_FACESIZE);
  HFONT made = CreateFontIndirectA(&font);
  if (display) ReleaseDC(nullptr, display);
  return made ? SelectObject(dc, made) : nullptr;
}

LRESULT CALLBACK MeterWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // A new Meter shows half full.
      SendMessageA(window, METER_SETRANGE, 100, 0);
      SendMessageA(window, METER_SETPOS, 50, 0);
      return 0;
    case METER_SETRANGE:
      StoreWord(window, kRangeWord, wParam);
      return 0;
    case METER_GETRANGE:
      return static_cast<WORD>(GetWindowWord(window, kRangeWord));
    case METER_SETPOS:
      StoreWord(window, kPositionWord, wParam);
      return 0;
    case METER_GETPOS:
      return static_cast<WORD>(GetWindowWord(window, kPositionWord));
    case WM_PAINT:
      PaintMeter(window);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
