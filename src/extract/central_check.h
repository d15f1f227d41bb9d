// The central directory read alongside the walk. Before an entry is written, its local
// header is held against the directory's next record: the same place, name, method,
// flags, sizes and CRC, or the archive is damaged. So what is written is what the
// directory lists, no more, and under the names other tools show.
#pragma once

#include <stdint.h>

struct CentralCursorRecord {
  uint32_t next;  // file offset of the next central record to compare
  uint32_t left;  // records not compared yet
  bool active;    // the end record's place is known
};

// Set by StartCentralCheck at the start of a run, advanced by CheckLocalAgainstCentral.
extern CentralCursorRecord CentralCursor;

// Reads the end record at SfxHeader.endRecordOffset for the directory's place and count;
// for a spanned set it loads the directory from the last disk first (spanned_directory.h).
// The check stays off when that offset is 0, or a spanned set's header names no last disk.
void StartCentralCheck();
// Compares the current entry's local header and name, whose signature stood at
// localOffset, with the next central record; MessageText 39 when they differ or no record is left. The file position
// is as it was afterwards.
void CheckLocalAgainstCentral(uint32_t localOffset);
