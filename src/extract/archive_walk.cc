// The extraction run and the walk over the archive's records. Records, names, skips and
// entry data all come through the archive's block (archive_block.h), whose reads and
// seeks answer as the file's would; refills never pass the entry's data. After an entry
// the walk goes on where its recorded data ends, whatever its data held, so no byte of
// one entry is ever read as another; and the entries read must be the ones the end
// record counts.
#include "extract/archive_walk.h"

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/startup_state.h"
#include "decode/huffman.h"
#include "extract/archive_block.h"
#include "extract/archive_input.h"
#include "extract/central_check.h"
#include "extract/entry_output.h"
#include "extract/extract_state.h"
#include "extract/folder_cache.h"
#include "extract/output_file.h"
#include "extract/output_paths.h"
#include "extract/spanned_set.h"
#include "extract/unsafe_names.h"
#include "extract/wide_names.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "image/zip_signature.h"
#include "platform/win32.h"

LocalHeaderRecord LocalHeader;

namespace {
const UINT kCentralRecordLength = 42;
const UINT kEndRecordLength = 18;
const uint32_t kDescriptorLength = 16;
const uint16_t kFlagEncrypted = 0x1;
const uint16_t kFlagDescriptor = 0x8;

const char kUnsafeNameFormat[] = "The archive holds an unsafe file name (%s):\n%s\n\nUnzip operation cancelled.";

// A record read; in a spanned set a short read moves on to the next disk and reads the
// whole record again from the start of its segment.
void ReadRecord(void* record, UINT length, ReadErrorSite nextDiskSite, ReadErrorSite singleSite) {
  if (ReadArchive(record, length) == length) return;
  if (!Spanned) ReportReadError(singleSite);
  RequestDisk(static_cast<uint16_t>(CurrentDisk + 1), ExeNames);
  if (ReadArchive(record, length) != length) ReportReadError(nextDiskSite);
}

void ReadWithoutDiskChange(void* record, UINT length, ReadErrorSite site) {
  if (ReadArchive(record, length) != length) ReportReadError(site);
}

// Skips forward; in a single archive a skip past the end shows up as a short read of the
// next record. In a spanned set a skip that passes the end of the segment goes on at the
// start of the next disk's, so that an entry passed over (a file the user keeps) whose
// data ends on a later disk leaves the walk at the record after it, not inside its data.
// A skip that a signed 32-bit seek cannot express goes to the end of the file, so that a
// damaged size can never move the walk backwards. Bytes already held lie in the current
// segment, so a skip within them is a move in the block.
void SkipForward(uint32_t count) {
  if (count > 0x7FFFFFFF) {
    SeekArchive(0, FILE_END);
    return;
  }
  while (Spanned && count > ArchiveBlock.held) {
    LONG here = SeekArchive(0, FILE_CURRENT);
    LONG left = SeekArchive(0, FILE_END) - here;
    if (here < 0 || left < 0 || count <= static_cast<uint32_t>(left)) {
      SeekArchive(here, FILE_BEGIN);
      break;
    }
    count -= static_cast<uint32_t>(left);
    RequestDisk(static_cast<uint16_t>(CurrentDisk + 1), ExeNames);
  }
  SeekArchive(static_cast<LONG>(count), FILE_CURRENT);
}

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool IsFolderEntry() {
  int length = lstrlenA(EntryName);
  return length > 0 && (EntryName[length - 1] == '/' || EntryName[length - 1] == '\\');
}

// Entry names never reach outside the unzip folder: the run ends before anything of
// such an entry is created.
void RefuseUnsafeName() {
  const char* reason = UnsafeNameReason(EntryName, !EntryNameUtf8);
  if (!reason) return;
  wsprintfA(MessageBuffer, kUnsafeNameFormat, reason, DisplayName);
  ShowFatal(MessageBuffer);
}
}  // namespace

int RunExtraction() {
  Extracting = true;
  AbortTarget run;
  PushAbortTarget(&run);
  if (__builtin_setjmp(run.jumpBuffer)) {
    // Files already written stay; the file of the entry being written is deleted (the
    // file it was to replace stays as it was), and the tables of the block being decoded
    // are freed.
    DiscardOutputFile();
    FreeLiveHuffmanTables();
    SetCursor(ArrowCursor);
    Extracting = EntryNameUtf8 = false;
    return AbortPoint.code;
  }
  SetCursor(WaitCursor);
  EntriesRead = 0;
  ForgetFolders();
  if (Spanned) RequestDisk(1, ExeNames);
  if (!Spanned || ExeNames) {
    LONG start = static_cast<LONG>(SfxHeader.archiveStart);
    if (SeekArchive(start, FILE_BEGIN) != start) ShowFatal(MessageText(MsgIoError));
  }
  StartCentralCheck();
  WalkArchive();
  PopAbortTarget(&run);
  SetCursor(ArrowCursor);
  Extracting = EntryNameUtf8 = false;
  return 0;
}

void WalkArchive() {
  for (;;) {
    char signature[4];
    ReadRecord(signature, 4, kReadSiteSignatureNextDisk, kReadSiteSignature);
    if (MatchesSignature(signature, SignatureLocal)) {
      ExtractLocalEntry();
    } else if (MatchesSignature(signature, SignatureCentral)) {
      if (Spanned) return;
      SkipCentralRecord();
    } else if (MatchesSignature(signature, SignatureEndRecord)) {
      ReadEndRecord();
      return;
    } else if (!MatchesSignature(signature, SignatureSpanMarker) && !Spanned) {
      // In a spanned set anything else, the split marker included, is passed over.
      ShowFatal(MessageText(MsgInvalidHeader));
    }
  }
}

void ExtractLocalEntry() {
  uint32_t localOffset = static_cast<uint32_t>(SeekArchive(0, FILE_CURRENT) - 4);
  ReadRecord(&LocalHeader, sizeof LocalHeader, kReadSiteLocalHeaderNextDisk, kReadSiteLocalHeader);
  ++EntriesRead;
  EntryEncrypted = (LocalHeader.flags & kFlagEncrypted) != 0;
  HasDescriptor = (LocalHeader.flags & kFlagDescriptor) != 0;
  if (LocalHeader.nameLength > kLongestEntryName) ShowFatal(MessageText(MsgNameTooLong));
  ReadExact(LocalHeader.nameLength, EntryName);
  CheckLocalAgainstCentral(localOffset);
  TakeEntryNameForm(LocalHeader.flags);
  SetDisplayName(EntryName);
  RefuseUnsafeName();
  SkipForward(LocalHeader.extraLength);
  Remaining = LocalHeader.compressedSize;
  EntryCrc = LocalHeader.crc32;
  EntryTime = LocalHeader.time;

  if (IsFolderEntry()) {
    CreateParentFolders();
    SkipForward(LocalHeader.compressedSize);
  } else {
    BuildOutputPath();
    CreateParentFolders();
    if (!ConfirmOverwrite()) {
      SkipForward(LocalHeader.compressedSize);
    } else {
      if (EntryEncrypted && !CheckPassword()) ShowFatal(MessageText(Password ? MsgWrongPassword : MsgNoPassword));
      ExtractEntryData();
      // What the stream did not take of the recorded data (a stream that ended early).
      SkipForward(Remaining);
      Remaining = 0;
    }
  }
  if (HasDescriptor) SkipForward(kDescriptorLength);
}

void SkipCentralRecord() {
  uint8_t record[kCentralRecordLength];
  ReadWithoutDiskChange(record, kCentralRecordLength, kReadSiteCentralRecord);
  uint16_t nameLength = Read16(record + 24);
  if (nameLength > kLongestEntryName) ShowFatal(MessageText(MsgNameTooLong));
  ReadExact(nameLength, EntryName);
  SkipForward(Read16(record + 26));
  SkipForward(Read16(record + 28));
}

void ReadEndRecord() {
  uint8_t record[kEndRecordLength];
  ReadWithoutDiskChange(record, kEndRecordLength, kReadSiteEndRecord);
  // Format note: the end record counts the central records; the archive holds exactly
  // one local entry for each.
  if (EntriesRead != Read16(record + 6)) ShowFatal(MessageText(MsgDamaged));
  SkipForward(Read16(record + 16));
}
