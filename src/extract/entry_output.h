// Writing one entry: the output file, the stored copy or the inflation (through output
// staging), the entry's file time, and its CRC check.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// Extracts the current entry into the file CurrentEntry.name names; every failure is fatal.
void ExtractEntryData();
void SetEntryFileTime();
void SetFileDosTime(HFILE file, WORD date, WORD time);
