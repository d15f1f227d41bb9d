// The header record inside the stub that a builder fills: where the appended option
// strings and archive lie, the options, and the checksum and entry point it recorded.
// The stub's template is its only copy of the magic, so the first match in a file is it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/win32.h"

#pragma pack(push, 1)
struct SfxHeaderRecord {
  BYTE magic[8];          // 4A 4C 58 01 73 66 78 02
  DWORD imageChecksum;    // CRC-32 of the stub image; 0: not tested
  DWORD archiveStart;     // file offset of the ZIP; end of the info block and of the checksum range
  DWORD infoOffset;       // file offset of the option strings; 0: none
  DWORD endRecordOffset;  // file offset of the end record (a spanned set's: in lastDisk's segment); 0: not tested
  DWORD totalSize;        // sum of the entries' uncompressed sizes
  DWORD flags;            // SfxFlags
  DWORD endRecordOffsetHigh;  // high 32 bits of endRecordOffset (0 in files of earlier builders)
  DWORD totalSizeHigh;        // high 32 bits of totalSize (0 in files of earlier builders)
  WORD reserved40;
  WORD complete;          // 0 until a builder completes the file
  DWORD catalogOffset;    // file offset of the stored texts and dialog templates, right after the image
  DWORD reserved48;
  WORD lastDisk;          // a spanned set's last disk (from 1), which holds the directory; 0: not tested
  DWORD entryPoint;       // the stub's AddressOfEntryPoint as the builder saw it
  WORD reserved58;
};
#pragma pack(pop)

static_assert(sizeof(SfxHeaderRecord) == 60, "the header is 60 bytes without gaps");
static_assert(offsetof(SfxHeaderRecord, complete) == 42, "complete lies at 42");
static_assert(offsetof(SfxHeaderRecord, entryPoint) == 54, "entryPoint lies at 54");

// SfxFlags: independent bits of SfxHeader.flags.
enum SfxFlags : DWORD {
  FlagOverwriteByDefault = 0x2,
  FlagCustomCaption = 0x10,
  FlagPasswordProtected = 0x100,
  FlagUnattendedByDefault = 0x200,
  FlagChecksumAfterHeaders = 0x800,
  FlagSpanned = 0x1000,
  FlagSegmentsNamedExe = 0x8000,
  FlagCaptionAsTitle = 0x40000,
  FlagQuestionAsks = 0x80000,
  FlagQuestionOkCancel = 0x100000,
  // The installer mode: unzip to a new folder of the run's own, removed at the end; the
  // program's name and arguments are in UTF-8 (else in the ANSI code page, as names are).
  FlagTempFolder = 0x01000000,
  FlagRunTextsUtf8 = 0x02000000,
  // The option texts (folder, question, caption, information text, Help text) are UTF-8,
  // else in the ANSI code page. The white label: buttons the dialog leaves out. Language
  // catalogues follow the option strings.
  FlagOptionTextsUtf8 = 0x08000000,
  FlagNoArchiverButton = 0x10000000,
  FlagNoHelpButton = 0x20000000,
  FlagNoAboutButton = 0x40000000,
  FlagLanguages = 0x80000000,
};

const int kSfxMagicLength = 8;

// The end record's file offset and the entries' total size, in full.
inline uint64_t EndRecordPosition(const SfxHeaderRecord& header) {
  return header.endRecordOffset | static_cast<uint64_t>(header.endRecordOffsetHigh) << 32;
}
inline uint64_t TotalSizeOf(const SfxHeaderRecord& header) {
  return header.totalSize | static_cast<uint64_t>(header.totalSizeHigh) << 32;
}

// In the stub: the bytes of its own file, never written at run time. On the host: the
// header of the image being checked, filled by the builder or a test.
extern SfxHeaderRecord SfxHeader;

// Offset of the first copy of the 8-byte magic in bytes[0, length), or -1: where the
// header lies in a stub's file.
LONG FindMagic(const BYTE* bytes, DWORD length, const BYTE* magic);
