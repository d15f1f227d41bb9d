// The one source of compressed bytes: the current entry's data, read from ArchiveFile in
// refills of at most 2048 bytes that never pass the entry's compressed size (and are
// decrypted in place), or an array in memory. Every failed read of the archive is fatal.
#pragma once

#include <stdint.h>

const uint32_t kInputBatch = 2048;
const uint32_t kInputBufferSize = 2068;  // allocated by start-up; a refill uses the first 2048

extern uint8_t* InputBuffer;         // allocated zero-filled by start-up, freed at exit
extern const uint8_t* InputCursor;   // next byte NextByte delivers; set by refills and memory-mode callers
extern int32_t InputCount;           // bytes NextByte has not delivered yet; 0 before each entry

// Fields of the current entry's local header, until the LocalHeader record of the archive
// walk takes them over: Remaining is its compressed-size field (lowered in place by the
// refills and by CheckPassword), EntryCrc and EntryTime its CRC-32 and DOS time.
extern uint32_t Remaining;
extern uint32_t EntryCrc;
extern uint16_t EntryTime;

// Extraction state that the archive walk and start-up set (all zero until then).
extern bool EntryEncrypted;  // the current entry is encrypted: refills decrypt in place
extern bool HasDescriptor;   // the current entry's sizes and CRC follow its data
extern bool Spanned;         // the archive is a spanned disk set
extern bool ExeNames;        // a spanned set's segment files end in ".EXE" (else ".ZIP")
extern uint16_t CurrentDisk; // the disk whose segment file is open

// Refills InputBuffer from the entry's data; returns the bytes now available, 0 at the
// end of the data (always in memory mode).
int32_t FillInput();

// Stores the next input byte, zero-extended, into *value and returns 8; returns 0 and
// leaves *value unchanged when no byte is left.
inline int NextByte(uint16_t* value) {
  if (InputCount == 0 && FillInput() == 0) return 0;
  *value = *InputCursor++;
  --InputCount;
  return 8;
}

// Reads exactly count bytes at the file's position into buffer (which holds count + 1)
// and stores a NUL after them. Not buffered, not decrypted; a short read is fatal.
void ReadExact(uint32_t count, char* buffer);

// Shows the read-error box for the site code and aborts the running operation.
[[noreturn]] void ReportReadError(int code);

