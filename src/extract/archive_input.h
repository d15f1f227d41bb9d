// The source of an entry's compressed bytes: its data, in refills of at most 2048 bytes
// that never pass the entry's compressed size (and are decrypted in place), handed to the
// decoder's input (decode/decode_io.h) where they lie in the archive's block
// (archive_block.h), without a copy. The file itself is read 64 KiB at a time; a refill
// comes short exactly where a read of the file would have. Every failed read of the
// archive is fatal and names where it happened.
#pragma once

#include <stdint.h>

#include "decode/decode_io.h"
#include "extract/archive_block.h"

const uint32_t kInputBatch = 2048;

// Where a failed read of the archive happened: the code ReportReadError appends to its
// text as " <code>". Codes 5 and 10 to 13 are not used.
enum ReadErrorSite {
  kReadSiteName = 1,                  // ReadExact: the name after a local or central record
  kReadSiteEntryData = 2,             // FillInput: entry data (spanned set: a failed read only)
  kReadSiteLocalHeaderNextDisk = 3,   // local header, short again after the change to the next disk
  kReadSiteLocalHeader = 4,           // local header of a single archive, short
  kReadSiteCentralRecord = 6,         // central directory record, short
  kReadSiteEndRecord = 7,             // end of central directory record, short
  kReadSiteSignatureNextDisk = 8,     // record signature, short again after the change to the next disk
  kReadSiteSignature = 9,             // record signature of a single archive, short
  kReadSiteEncryptionHeader = 14,     // an entry's 12-byte encryption header, short
};

// The password last confirmed in the password dialog, or null; never empty when present.
extern const char* Password;

// Points the decoder's input at the entry's next bytes in InputBuffer; returns the bytes
// now available, 0 at the end of the data. The decoder's refillInput.
int32_t FillInput();

// Reads exactly count bytes (at most 2048) at the walk's position into buffer (which
// holds count + 1) and stores a NUL after them. Not decrypted; a short read is fatal.
void ReadExact(uint32_t count, char* buffer);

// Reads the current entry's encryption header at the walk's position and tests it; false
// when there is no Password (nothing is read) or the check byte differs. A short read is
// fatal.
bool CheckPassword();

// Shows the read-error box for the site and aborts the running operation.
[[noreturn]] void ReportReadError(ReadErrorSite site);

