// The archive file read in blocks: the walk's records and names and the entries' data
// come from InputBuffer, which holds the file's next bytes from the walk's position on.
// ReadArchive answers exactly as _lread would at that position, and positions are 64-bit, so a short read, and with it a spanned set's change of disk, comes where it
// came when every read went to the file. The file's own position is always the end of
// the bytes held. Whoever positions ArchiveFile for a walk does so with SeekArchive
// (FILE_BEGIN) or opens a segment and calls StartArchiveBlock.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

const uint32_t kArchiveBlock = 65536;       // bytes asked of the file at once
const uint32_t kArchiveCarry = 2048;        // the most one request takes; moved to the front before a read
const uint32_t kDirectoryBlock = 32768;     // the central directory's reads, at their own place
// InputBuffer: the walk's block with room for a carried request, then the directory's.
const uint32_t kDirectoryBlockStart = kArchiveCarry + kArchiveBlock;
// Allocated by start-up: the archive's block, then the directory's.
const uint32_t kInputBufferSize = kDirectoryBlockStart + kDirectoryBlock;

extern uint8_t* InputBuffer;  // allocated zero-filled by start-up, freed at exit

struct ArchiveBlockRecord {
  uint8_t* cursor;  // the next byte of the walk, inside InputBuffer
  uint32_t held;    // bytes at cursor read from the file and not yet taken
  uint64_t end;     // the file's position: just after the bytes held
};

// Changed only by the functions below (and by FillInput, which takes its bytes in place).
extern ArchiveBlockRecord ArchiveBlock;

// Nothing is held; the file stands at position (a segment just opened: 0).
void StartArchiveBlock(uint64_t position);

// Makes at least count bytes (count <= kArchiveCarry) held at ArchiveBlock.cursor, reading
// a block when fewer are; returns the bytes held, fewer than count when the file ends
// first, HFILE_ERROR when the read fails.
UINT HoldArchiveBytes(UINT count);

// Takes count held bytes.
inline void TakeArchiveBytes(UINT count) {
  ArchiveBlock.cursor += count;
  ArchiveBlock.held -= count;
}

// _lread of count bytes (count <= kArchiveCarry) at the walk's position.
UINT ReadArchive(void* to, UINT count);

// Where the walk stands in the file.
inline uint64_t ArchivePosition() { return ArchiveBlock.end - ArchiveBlock.held; }

// Moves the walk to a file position: seeks the file and drops what was held. False when
// the file could not be moved there.
bool SeekArchive(uint64_t position);
// Moves the walk count bytes forward: within the bytes held without a call, else as
// SeekArchive to the position that far on.
void SkipArchive(uint64_t count);
// Moves the walk to the end of the file and returns the file's length.
uint64_t SeekArchiveEnd();

// Reads length bytes (at most kDirectoryBlock) at a file offset, as a seek there and a
// read would, through a block of its own that keeps the directory's next records; the
// walk's position stays. False when the file does not hold them all.
bool ReadArchiveAt(uint64_t offset, void* to, UINT length);
// Drops the directory's block: the next ReadArchiveAt reads the file.
void ForgetDirectoryBlock();
