// Progress of a run. The position is computed in 32 bits, so that no 64-bit division
// routine enters the stub; the dialog's controls are reached through MainWindow, which
// is null outside the dialog.
#include "extract/progress.h"

#include "control/shown_text.h"
#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "extract/path_parts.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "platform/win32.h"

namespace {
const uint32_t kProgressStep = 65536;
}  // namespace

// The share of a 64-bit total is that of the two halved together until the total fits in
// 24 bits: the same percentage to within the bar's resolution, and done * 100 then fits
// in 32 bits, so no 64-bit division routine enters the stub. A total that the entries
// pass (a damaged header) keeps the bar full.
uint32_t MeterPosition(uint64_t done, uint64_t total) {
  if (done > total) done = total;
  while (total > 0xFFFFFF) {
    total >>= 1;
    done >>= 1;
  }
  return total ? static_cast<uint32_t>(done) * 100 / static_cast<uint32_t>(total) : 0;
}

void ShowProgress() {
  if (CurrentRun.meterVisible) {
    uint32_t position = MeterPosition(CurrentRun.bytesDone, TotalSizeOf(SfxHeader));
    SendDlgItemMessageA(MainWindow, IDC_METER, METER_SETPOS, position, 0);
  }
  InvalidateRect(GetDlgItem(MainWindow, IDC_METER), nullptr, FALSE);
  UpdateWindow(MainWindow);
}

void AdvanceProgress() {
  if (CurrentRun.bytesDone < CurrentRun.bytesAtLastUpdate + kProgressStep) return;
  CurrentRun.bytesAtLastUpdate = CurrentRun.bytesDone;
  ShowProgress();
}

void ShowProgressName() {
  wsprintfA(MessageBuffer, MessageText(MsgUnzipping), FileNamePart(CurrentEntry.displayName));
  if (CurrentRun.meterVisible) return;
  SetShownText(MainWindow, IDC_STATUS, MessageBuffer, CatalogCodePage);
  InvalidateRect(GetDlgItem(MainWindow, IDC_STATUS), nullptr, FALSE);
}
