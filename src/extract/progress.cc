// Progress of a run. The position is computed by shifting and subtracting, so that no
// 64-bit division routine enters the stub; the dialog's controls are reached through
// MainWindow, which is null outside the dialog.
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

// The low 32 bits of part * 100 / whole, by shifting and subtracting: a 64-bit division
// would bring the compiler's 600-byte library routines into the stub.
uint32_t Percent(uint32_t part, uint32_t whole) {
  uint64_t dividend = uint64_t{part} * 100;
  uint64_t remainder = 0;
  uint32_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    remainder = remainder << 1 | (dividend >> bit & 1);
    quotient <<= 1;
    if (remainder >= whole) {
      remainder -= whole;
      quotient |= 1;
    }
  }
  return quotient;
}

// The share of a 64-bit total is that of the two halved together until both fit in 32
// bits: the same percentage to within the bar's resolution, without 64-bit division.
uint32_t MeterPosition(uint64_t done, uint64_t total) {
  while (total > 0xFFFFFFFF || done > 0xFFFFFFFF) {
    total >>= 1;
    done >>= 1;
  }
  return total ? static_cast<uint16_t>(Percent(static_cast<uint32_t>(done), static_cast<uint32_t>(total))) : 0;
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
