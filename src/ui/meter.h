// The Meter: the program's own progress bar class. It keeps a range and a position as two
// 16-bit words in its window and paints position / range of its width filled, with the
// name of the entry being unzipped written across it.
#pragma once

#include "platform/win32.h"

// Messages of the Meter; METER_SETPOS is shared with the extraction side.
const UINT METER_SETRANGE = WM_USER;
const UINT METER_GETRANGE = WM_USER + 1;
const UINT METER_GETPOS = WM_USER + 3;

// Registers the class "Meter" once at start-up; a failure only leaves the dialog without
// its progress bar.
void RegisterMeterClass(HINSTANCE instance);

LRESULT CALLBACK MeterWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// create true: makes the 6-point text font and selects it into dc, returning the font it
// replaced (none when no font was made). create false: selects previous back and deletes
// the Meter's font.
HGDIOBJ SelectMeterFont(HDC dc, HGDIOBJ previous, bool create);
