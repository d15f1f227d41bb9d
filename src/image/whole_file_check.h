// The check of the whole file before anything is written: the PE checksum that the
// builder seals last sums every byte of the file, the archive included, so one changed
// byte anywhere is found at start-up rather than as a bad CRC after some files are out.
#pragma once

#include "platform/win32.h"

// The blocks the check reads at once, kWholeFileBlock bytes each.
const DWORD kWholeFileBlockShift = 16;
// Told after each block read: the blocks summed so far (the file may pass 4 GiB).
typedef void (*CheckProgress)(DWORD blocks);

// Whether the file's PE checksum (the optional header's CheckSum) matches the file read
// from offset 0 to its end. A file whose CheckSum is zero was never sealed and passes;
// one that cannot be read, or has no PE headers where its DOS header says, does not.
bool WholeFileChecksumHolds(HFILE file, CheckProgress progress);
