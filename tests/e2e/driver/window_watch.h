// Waiting for the next top-level window of the program under test. Each window is
// reported once; a window is handed over only after it has finished setting itself up.
#pragma once

#include <windows.h>

#include <set>
#include <string>

#include "window_report.h"

struct WindowWatch {
  DWORD processId = 0;
  HANDLE process = nullptr;  // no window can come once it has ended
  std::set<HWND> reported;
};

enum class WaitOutcome { kFound, kNone, kNoAnswer };

// Waits for a visible, not yet reported top-level window of the process; on kFound fills
// window and view and marks it reported. The wait is bounded by stepMs (INFINITE: none of
// its own; see wait_limits.h) and ends as soon as the program has ended. On kNone,
// *reason says which ended it: "within 1000 ms", "before the program ended", ...
WaitOutcome WaitForNewWindow(WindowWatch* watch, DWORD stepMs, HWND* window, WindowView* view, std::string* reason,
                             std::string* error);
