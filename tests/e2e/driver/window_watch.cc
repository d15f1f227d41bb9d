// Polls the top-level windows every 20 ms for a new visible one of the child process.
// Once found, the window must answer a message (its thread is pumping, so creation and
// WM_INITDIALOG are over), its thread must take a barrier (what it posted to itself while
// setting up is handled), and then it must look the same in two reads 50 ms apart.
#include "window_watch.h"

#include <algorithm>
#include <iterator>

#include "controls.h"
#include "target_hook.h"
#include "wait_limits.h"

namespace {

constexpr DWORD kPollMs = 20;
constexpr DWORD kSettleStepMs = 50;
constexpr int kSettleRounds = 20;

struct WindowSearch {
  const WindowWatch* watch;
  HWND found;
};

BOOL CALLBACK MatchNewWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != search->watch->processId || !IsWindowVisible(window) ||
      search->watch->reported.count(window) != 0) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

// Handles are reused once a window is destroyed, so stale entries are dropped.
void ForgetClosedWindows(WindowWatch* watch) {
  for (auto it = watch->reported.begin(); it != watch->reported.end();) {
    it = IsWindow(*it) ? std::next(it) : watch->reported.erase(it);
  }
}

HWND FindNewWindow(const WindowWatch& watch) {
  WindowSearch search = {&watch, nullptr};
  EnumWindows(MatchNewWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

enum class SettleOutcome { kSettled, kVanished, kNoAnswer };

SettleOutcome SettleWindow(HWND window, WindowView* view, std::string* error) {
  DWORD_PTR ignored = 0;
  SendBoundedMessage(window, WM_NULL, 0, 0, &ignored);
  if (!WaitForPostedInput(FindTargetThread(window), error)) return SettleOutcome::kNoAnswer;
  bool haveView = false;
  for (int round = 0; round < kSettleRounds; ++round) {
    WindowView current;
    if (!ReadWindowView(window, &current, error)) {
      if (!IsWindow(window) || !IsWindowVisible(window)) return SettleOutcome::kVanished;
      if (!haveView) return SettleOutcome::kNoAnswer;
    } else if (haveView && current == *view) {
      return SettleOutcome::kSettled;
    } else {
      *view = current;
      haveView = true;
    }
    Sleep(kSettleStepMs);
  }
  return haveView ? SettleOutcome::kSettled : SettleOutcome::kNoAnswer;
}

}  // namespace

WaitOutcome WaitForNewWindow(WindowWatch* watch, DWORD stepMs, HWND* window, WindowView* view, std::string* reason,
                             std::string* error) {
  StepWait wait = BeginStepWait(stepMs);
  for (;;) {
    // Taken before the search: once the program has ended, that search saw its last windows.
    bool ended = WaitForSingleObject(watch->process, 0) == WAIT_OBJECT_0;
    ForgetClosedWindows(watch);
    HWND candidate = FindNewWindow(*watch);
    if (candidate != nullptr) {
      switch (SettleWindow(candidate, view, error)) {
        case SettleOutcome::kSettled:
          watch->reported.insert(candidate);
          *window = candidate;
          return WaitOutcome::kFound;
        case SettleOutcome::kNoAnswer:
          return WaitOutcome::kNoAnswer;
        case SettleOutcome::kVanished:
          break;
      }
    }
    if (ended) {
      DWORD code = 0;
      GetExitCodeProcess(watch->process, &code);
      *reason = "before the program ended (exit code " + std::to_string(code) + ")";
      return WaitOutcome::kNone;
    }
    if (IsStepWaitOver(wait)) {
      *reason = DescribeStepBound(wait);
      return WaitOutcome::kNone;
    }
    Sleep(std::min(kPollMs, GetStepMsLeft(wait)));
  }
}
