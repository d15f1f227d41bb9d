// Waiting for the next top-level window of the program under test. Each window is
// reported once; a window is handed over only after it has finished setting itself up.
#pragma once

#include <windows.h>

#include <set>
#include <string>

#include "window_report.h"

struct WindowWatch {
  DWORD processId = 0;
  std::set<HWND> reported;
};

enum class WaitOutcome { kFound, kTimedOut, kNoAnswer };

// Waits up to timeoutMs for a visible, not yet reported top-level window of the process;
// on kFound fills window and view and marks it reported.
WaitOutcome WaitForNewWindow(WindowWatch* watch, DWORD timeoutMs, HWND* window, WindowView* view,
                             std::string* error);
