// The Meter over the start-up check of the program's own file: it shows only once the
// check has run for a second, as a small window of its own centred on the screen, and is
// gone when the check ends. A file read in less never shows it.
#pragma once

#include "platform/win32.h"

struct CheckMeterRecord {
  DWORD started;  // GetTickCount when the check began
  DWORD total;    // the blocks the check reads (whole_file_check.h), at least 1
  HWND window;    // the Meter, once shown
};
extern CheckMeterRecord CheckMeter;

void StartCheckMeter(DWORD total);
// The check's progress callback: blocks summed so far.
void ShowCheckProgress(DWORD blocks);
void EndCheckMeter();
