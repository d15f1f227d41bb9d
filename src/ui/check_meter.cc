// The check's Meter: a top-level window of the Meter class, painted as each block is
// summed (METER_SETPOS repaints at once), so it needs no message loop.
#include "ui/check_meter.h"

#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "ui/main_dialog.h"
#include "ui/meter.h"

CheckMeterRecord CheckMeter;

namespace {
const DWORD kQuietMs = 1000;
const int kMeterWidth = 300, kMeterHeight = 20;

void CreateCheckMeter() {
  CheckMeter.window = CreateWindowExA(WS_EX_TOPMOST, "Meter", nullptr, WS_POPUP | WS_BORDER, 0, 0, kMeterWidth,
                                      kMeterHeight, nullptr, nullptr, InstanceHandle, nullptr);
  if (!CheckMeter.window) return;
  lstrcpynA(CurrentEntry.displayName, ProgramPath, kOutputPathCapacity);
  CentreOnScreen(CheckMeter.window);
  ShowWindow(CheckMeter.window, SW_SHOWNOACTIVATE);
}
}  // namespace

void StartCheckMeter(DWORD total) {
  CheckMeter.started = GetTickCount();
  CheckMeter.total = total;
  CheckMeter.window = nullptr;
}

void ShowCheckProgress(DWORD blocks) {
  if (!CheckMeter.window && GetTickCount() - CheckMeter.started >= kQuietMs) CreateCheckMeter();
  if (!CheckMeter.window || CheckMeter.total == 0) return;
  DWORD percent = blocks * 100 / CheckMeter.total;
  SendMessageA(CheckMeter.window, METER_SETPOS, percent, 0);
}

void EndCheckMeter() {
  if (CheckMeter.window) DestroyWindow(CheckMeter.window);
  CheckMeter.window = nullptr;
  CurrentEntry.displayName[0] = 0;
}
