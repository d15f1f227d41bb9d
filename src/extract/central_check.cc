// Each comparison reads one central record (and its name) at its offset through the
// directory's block (archive_block.h), which keeps the next records of the directory, or
// for a spanned set from the directory loaded from its last disk; the walk's position stays.
#include "extract/central_check.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "extract/archive_block.h"
#include "extract/extract_state.h"
#include "extract/spanned_directory.h"
#include "format/le_fields.h"
#include "format/zip_format.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "image/zip_signature.h"
#include "platform/win32.h"

CentralCursorRecord CentralCursor;

namespace {
[[noreturn]] void ReportDamaged() { ShowFatal(MessageText(MsgDamaged)); }

bool ReadCentralAt(uint32_t offset, void* to, UINT length) {
  return CurrentRun.spanned ? ReadSpannedDirectoryAt(offset, to, length) : ReadArchiveAt(offset, to, length);
}

// Whether the record (with its signature) describes the entry the walk has just read.
bool RecordMatches(const uint8_t* record, uint32_t localOffset) {
  // Format note: builders may give offsets from the archive's start or from the file's.
  uint32_t offset = Read32(record + 42);
  if (offset != localOffset && offset != localOffset - SfxHeader.archiveStart) return false;
  // In a spanned set the record also names the entry's disk, counted from 0.
  if (CurrentRun.spanned && Read16(record + 34) != CurrentRun.disk - 1) return false;
  return Read16(record + 8) == CurrentEntry.header.flags && Read16(record + 10) == CurrentEntry.header.method &&
         Read32(record + 16) == CurrentEntry.header.crc32 && Read32(record + 20) == CurrentEntry.header.compressedSize &&
         Read32(record + 24) == CurrentEntry.header.uncompressedSize && Read16(record + 28) == CurrentEntry.header.nameLength;
}
}  // namespace

void StartCentralCheck() {
  CentralCursor.active = false;
  uint32_t end = SfxHeader.endRecordOffset;
  if (end == 0 || (CurrentRun.spanned && SfxHeader.lastDisk == 0)) return;
  if (CurrentRun.spanned) {
    CentralCursor.left = LoadSpannedDirectory();
    CentralCursor.next = 0;
    CentralCursor.active = true;
    return;
  }
  uint8_t record[kEndRecordSize];
  ForgetDirectoryBlock();
  if (!ReadArchiveAt(end, record, kEndRecordSize)) ReportDamaged();
  uint32_t size = Read32(record + 12);
  if (size > end) ReportDamaged();
  CentralCursor.next = end - size;
  CentralCursor.left = Read16(record + 10);
  CentralCursor.active = true;
}

void CheckLocalAgainstCentral(uint32_t localOffset) {
  if (!CentralCursor.active) return;
  if (CentralCursor.left == 0) ReportDamaged();
  uint8_t record[kCentralHeaderSize];
  char name[kLongestEntryName + 1];
  uint32_t at = CentralCursor.next;
  if (!ReadCentralAt(at, record, kCentralHeaderSize) ||
      !MatchesSignature(reinterpret_cast<char*>(record), SignatureCentral) || !RecordMatches(record, localOffset) ||
      !ReadCentralAt(at + kCentralHeaderSize, name, CurrentEntry.header.nameLength))
    ReportDamaged();
  for (int i = 0; i < CurrentEntry.header.nameLength; ++i)
    if (name[i] != CurrentEntry.name[i]) ReportDamaged();
  CentralCursor.next = at + kCentralHeaderSize + CurrentEntry.header.nameLength + Read16(record + 30) + Read16(record + 32);
  --CentralCursor.left;
}
