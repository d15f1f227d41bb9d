// The run's progress in the dialog: the bar's position from the bytes flushed, and the
// status line's "Unzipping" with the entry's file name. The bar moves at most once per
// 64 KiB of output; only the dialog's controls are touched, never the run's files.
#pragma once

#include <stdint.h>

// Moves the bar, when it is shown, to the run's bytesDone share of the archive's total
// size, and redraws the dialog.
void ShowProgress();
// The progress step of every flushed batch: the bar moves at most once per 64 KiB.
void AdvanceProgress();
// The status line names the entry being unzipped (while the bar is not shown).
void ShowProgressName();

// The bar's position (0..100) for done bytes of total; 0 when total is 0, 100 when done
// passes total.
uint32_t MeterPosition(uint64_t done, uint64_t total);
