// Reading a spanned set's directory from its last disk. The end record must say that the
// directory ends right where it begins; records past the bytes loaded are never read.
#include "extract/spanned_directory.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "extract/spanned_set.h"
#include "format/le_fields.h"
#include "format/zip_format.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "image/zip_signature.h"

SpannedDirectoryRecord SpannedDirectory;

namespace {
[[noreturn]] void ReportDamaged() { ShowFatal(MessageText(MsgDamaged)); }

bool ReadSegmentAt(uint32_t offset, void* to, UINT length) {
  return _llseek(ArchiveFile, static_cast<LONG>(offset), FILE_BEGIN) == static_cast<LONG>(offset) &&
         _lread(ArchiveFile, to, length) == length;
}
}  // namespace

uint32_t LoadSpannedDirectory() {
  RequestDisk(SfxHeader.lastDisk, CurrentRun.exeNames);
  uint8_t end[kEndRecordSize];
  const uint32_t at = SfxHeader.endRecordOffset;
  if (!ReadSegmentAt(at, end, kEndRecordSize) || !MatchesSignature(reinterpret_cast<char*>(end), SignatureEndRecord))
    ReportDamaged();
  // Format note: the directory's size, then its offset on the disk where it starts, which
  // here is this one: the directory ends where the end record begins.
  const uint32_t size = Read32(end + 12);
  if (size > at || Read32(end + 16) != at - size) ReportDamaged();
  if (SpannedDirectory.records) LocalFree(SpannedDirectory.records);
  SpannedDirectory.size = 0;
  SpannedDirectory.records = static_cast<uint8_t*>(LocalAlloc(LMEM_FIXED, size + 1));
  if (!SpannedDirectory.records) ShowFatal(NotEnoughMemoryText);
  if (!ReadSegmentAt(at - size, SpannedDirectory.records, size)) ReportDamaged();
  SpannedDirectory.size = size;
  // The records the end record counts; a count past the records there reads past the
  // loaded bytes, which the walk takes as damage.
  return Read16(end + 10);
}

bool ReadSpannedDirectoryAt(uint32_t offset, void* to, UINT length) {
  if (offset > SpannedDirectory.size || length > SpannedDirectory.size - offset) return false;
  __builtin_memcpy(to, SpannedDirectory.records + offset, length);
  return true;
}
