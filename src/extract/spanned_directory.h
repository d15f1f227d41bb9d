// A spanned set's central directory. It lies on the last disk, beside the end record the
// header points at, so a run reads it from there into memory before it asks for disk 1:
// the walk then holds each local header against it, as a single archive's are held
// against the directory in the file, and nothing the directory does not list is written.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

struct SpannedDirectoryRecord {
  uint8_t* records;  // the directory's bytes, from its first record; none before a load
  uint32_t size;
};

// Replaced by each load; the last one stays until the process ends.
extern SpannedDirectoryRecord SpannedDirectory;

// Asks for the header's last disk, checks its end record (the whole directory on that
// disk, just before it) and loads the directory; returns the records it counts. The run
// ends with MessageText 39 when the end record is not where and what it should be.
uint32_t LoadSpannedDirectory();

// Copies length bytes from offset of the loaded directory; false when it holds fewer.
bool ReadSpannedDirectoryAt(uint32_t offset, void* to, UINT length);
