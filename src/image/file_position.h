// 64-bit positions in a file opened with _lopen, whose HFILE is its handle: an archive may
// pass 4 GiB, where _llseek can no longer say where it stands. Only absolute moves and the
// move to the end are offered, so no caller ever adds a signed distance.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// Moves the file to position; false when it does not stand there afterwards.
bool SeekFileTo(HFILE file, uint64_t position);
// Moves the file to its end and returns its length.
uint64_t SeekFileEnd(HFILE file);
