// Process-wide state of the extraction side: the open archive, the entry being written,
// its names, and the counters of one run.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// An output path is at most a 260-character folder, a separator and a 200-byte name; in
// UTF-8 the folder takes up to three bytes a character.
const int kLongestEntryName = 200;
const int kOutputPathCapacity = 1024;

extern HFILE OutputFile;    // the file of the entry being written; 0 when none
extern char OutputTempName[kOutputPathCapacity];  // its name until it takes the entry's; "" when none
extern char EntryName[kOutputPathCapacity];    // the stored name, then the output path; set by the walk
extern char DisplayName[kOutputPathCapacity];  // the name shown in progress and messages
extern bool Extracting;         // a run is in progress; set by RunExtraction
extern uint32_t BytesDone;      // output bytes flushed in this run; zeroed by the dialog
extern uint32_t BytesAtLastUpdate;  // BytesDone when the progress bar last moved
extern int32_t FileCount;       // entries extracted in this run; zeroed by the dialog
extern uint32_t EntriesRead;    // local headers the walk has read in this run; zeroed by RunExtraction
extern bool MeterVisible;       // the progress bar is shown instead of the status line; set by the dialog

// Dialog controls the extraction side writes to.
const int IDC_STATUS = 109;
const int IDC_METER = 201;
const UINT METER_SETPOS = WM_USER + 2;
