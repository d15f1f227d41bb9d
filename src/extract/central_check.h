// The central directory read alongside the walk. Before an entry is written, its local
// header is held against the directory's next record: the same place, name, method,
// flags, sizes and CRC, or the archive is damaged. So what is written is what the
// directory lists, no more, and under the names other tools show.
#pragma once

#include <stdint.h>

struct CentralCursorRecord {
  uint64_t next;  // file offset of the next central record to compare
  uint64_t left;  // records not compared yet
  bool active;    // the end record's place is known
};

// Set by StartCentralCheck at the start of a run, advanced by CheckLocalAgainstCentral.
extern CentralCursorRecord CentralCursor;

// Format note: a local header or central record field that holds 0xFFFFFFFF is in the
// Zip64 extra field block instead, 8 bytes each, in the fields' order and only those.
// Replaces each of values[0, count) that holds the marker with its value from the extra
// field of length bytes at the file offset extraAt (through the directory's block).
// False when such a value is wanted and the field has no Zip64 block, a short one, two,
// or a block that runs past the field.
bool ReadZip64Values(uint64_t extraAt, uint32_t length, uint64_t* values, int count);

// Reads the end record at the header's end record offset (and the Zip64 end record where
// it defers to one) for the directory's place and count; for a spanned set it loads the
// directory from the last disk first (spanned_directory.h). The check stays off when that
// offset is 0, or a spanned set's header names no last disk.
void StartCentralCheck();
// Compares the current entry's local header and name, whose signature stood at
// localOffset, with the next central record; MessageText 39 when they differ or no record is left. The file position
// is as it was afterwards.
void CheckLocalAgainstCentral(uint64_t localOffset);
