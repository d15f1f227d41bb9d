// Writing one entry: the output file, the stored copy or the inflation, every write
// checked and followed by abort polling, the entry's file time, and its CRC check.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// Extracts the current entry into the file CurrentEntry.name names; every failure is fatal.
void ExtractEntryData();
// Fatal unless result, what a write of count bytes returned, is count.
void CheckWrite(UINT result, UINT count);
// Moves the bar, when it is shown, to the run's bytesDone share of the archive's total
// size, and redraws the dialog.
void ShowProgress();
// The progress step of every flushed batch: the bar moves at most once per 64 KiB.
void AdvanceProgress();
void SetEntryFileTime();
void SetFileDosTime(HFILE file, WORD date, WORD time);
void ShowProgressName();

// The low 32 bits of part * 100 / whole (whole not 0): the progress bar's position.
uint32_t Percent(uint32_t part, uint32_t whole);
