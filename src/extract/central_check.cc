// Each comparison reads one central record (and its name) at its offset through the
// directory's block (archive_block.h), which keeps the next records of the directory, or
// for a spanned set from the directory loaded from its last disk; the walk's position stays. Nothing here grows with the number of entries: the cursor
// is one offset and one count, whatever the directory claims.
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
const uint32_t kZip64Marker = 0xFFFFFFFF;
const uint16_t kZip64CountMarker = 0xFFFF;
const UINT kZip64EndSize = 56;  // signature to directory offset, without extensible data

[[noreturn]] void ReportDamaged() { ShowFatal(MessageText(MsgDamaged)); }

bool ReadCentralAt(uint64_t offset, void* to, UINT length) {
  return CurrentRun.spanned ? ReadSpannedDirectoryAt(static_cast<uint32_t>(offset), to, length)
                            : ReadArchiveAt(offset, to, length);
}

// The record's uncompressed size, compressed size and local header offset, in that
// order, with those it defers to its Zip64 extra field read from there. A spanned set
// stays within the classic limits: its values are taken as they stand.
bool ReadCentralValues(const uint8_t* record, uint64_t extraAt, uint64_t values[3]) {
  values[0] = Read32(record + 24);
  values[1] = Read32(record + 20);
  values[2] = Read32(record + 42);
  return CurrentRun.spanned || ReadZip64Values(extraAt, Read16(record + 30), values, 3);
}

// Whether the record (with its signature) describes the entry the walk has just read.
bool RecordMatches(const uint8_t* record, uint64_t extraAt, uint64_t localOffset) {
  uint64_t values[3];
  if (!ReadCentralValues(record, extraAt, values)) return false;
  // Format note: builders may give offsets from the archive's start or from the file's.
  if (values[2] != localOffset && values[2] != localOffset - SfxHeader.archiveStart) return false;
  // In a spanned set the record also names the entry's disk, counted from 0.
  if (CurrentRun.spanned && Read16(record + 34) != CurrentRun.disk - 1) return false;
  return Read16(record + 8) == CurrentEntry.header.flags && Read16(record + 10) == CurrentEntry.header.method &&
         Read32(record + 16) == CurrentEntry.header.crc32 && values[1] == CurrentEntry.compressedSize &&
         values[0] == CurrentEntry.uncompressedSize && Read16(record + 28) == CurrentEntry.header.nameLength;
}

// Format note: an end record with a count of 0xFFFF or a directory size or offset of
// 0xFFFFFFFF defers to the Zip64 end record, whose place the locator just before the end
// record gives. That record must lie before the locator; where both records count the
// entries, they agree. *directoryEnd becomes the Zip64 record's offset.
void ReadZip64Directory(uint64_t end, uint64_t* count, uint64_t* size, uint64_t* directoryEnd) {
  uint8_t locator[kZip64LocatorSize];
  uint8_t record[kZip64EndSize];
  if (end < kZip64LocatorSize + kZip64EndSize || !ReadArchiveAt(end - kZip64LocatorSize, locator, kZip64LocatorSize) ||
      !MatchesSignature(reinterpret_cast<char*>(locator), SignatureZip64Locator))
    ReportDamaged();
  uint64_t at = Read64(locator + 8);
  if (at > end - kZip64LocatorSize - kZip64EndSize || !ReadArchiveAt(at, record, kZip64EndSize) ||
      !MatchesSignature(reinterpret_cast<char*>(record), SignatureZip64End))
    ReportDamaged();
  uint64_t count64 = Read64(record + 32);
  if (*count != kZip64CountMarker && *count != count64) ReportDamaged();
  *count = count64;
  *size = Read64(record + 40);
  *directoryEnd = at;
}
}  // namespace

bool ReadZip64Values(uint64_t extraAt, uint32_t length, uint64_t* values, int count) {
  UINT wanted = 0;
  for (int i = 0; i < count; ++i) wanted += values[i] == kZip64Marker ? 8 : 0;
  if (wanted == 0) return true;
  bool found = false;
  for (uint32_t left = length; left >= 4;) {
    // The block's id and size and the first 24 bytes of its data, as far as the field goes.
    uint8_t block[4 + 24];
    if (!ReadArchiveAt(extraAt, block, left < sizeof block ? left : sizeof block)) return false;
    uint32_t size = Read16(block + 2);
    if (size > left - 4) return false;
    if (Read16(block) == kZip64ExtraId) {
      if (found || size < wanted) return false;
      const uint8_t* field = block + 4;
      for (int i = 0; i < count; ++i)
        if (values[i] == kZip64Marker) values[i] = Read64(field), field += 8;
      found = true;
    }
    extraAt += 4 + size;
    left -= 4 + size;
  }
  return found;
}

void StartCentralCheck() {
  CentralCursor.active = false;
  uint64_t end = EndRecordPosition(SfxHeader);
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
  uint64_t size = Read32(record + 12);
  uint64_t count = Read16(record + 10);
  uint64_t directoryEnd = end;
  if (count == kZip64CountMarker || size == kZip64Marker || Read32(record + 16) == kZip64Marker)
    ReadZip64Directory(end, &count, &size, &directoryEnd);
  if (size > directoryEnd) ReportDamaged();
  CentralCursor.next = directoryEnd - size;
  CentralCursor.left = count;
  CentralCursor.active = true;
}

void CheckLocalAgainstCentral(uint64_t localOffset) {
  if (!CentralCursor.active) return;
  if (CentralCursor.left == 0) ReportDamaged();
  uint8_t record[kCentralHeaderSize];
  char name[kLongestEntryName + 1];
  uint64_t at = CentralCursor.next;
  uint64_t extraAt = at + kCentralHeaderSize + CurrentEntry.header.nameLength;
  if (!ReadCentralAt(at, record, kCentralHeaderSize) ||
      !MatchesSignature(reinterpret_cast<char*>(record), SignatureCentral) || !RecordMatches(record, extraAt, localOffset) ||
      !ReadCentralAt(at + kCentralHeaderSize, name, CurrentEntry.header.nameLength))
    ReportDamaged();
  for (int i = 0; i < CurrentEntry.header.nameLength; ++i)
    if (name[i] != CurrentEntry.name[i]) ReportDamaged();
  CentralCursor.next = extraAt + Read16(record + 30) + Read16(record + 32);
  --CentralCursor.left;
}
