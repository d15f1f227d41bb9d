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
#include "extract/aes_entry.h"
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
#include "format/le_fields.h"
#include "format/zip_format.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "image/zip_signature.h"
#include "platform/win32.h"


namespace {
// The walk has read a record's signature before the rest of it.
const UINT kCentralRecordLength = kCentralHeaderSize - 4;
const UINT kEndRecordLength = kEndRecordSize - 4;
const uint32_t kDescriptorLength = 16;
const uint32_t kZip64DescriptorLength = 24;  // its two sizes take 8 bytes each
// The locator after its signature: the disk, the Zip64 end record's offset, the disks.
const UINT kZip64LocatorLength = kZip64LocatorSize - 4;
const uint32_t kZip64Marker = 0xFFFFFFFF;
// Farther than any file reaches: such a skip goes to the end instead.
const uint64_t kFarthestSkip = uint64_t{1} << 62;

const char kUnsafeNameFormat[] = "The archive holds an unsafe file name (%s):\n%s\n\nUnzip operation cancelled.";

// A record read; in a spanned set a short read moves on to the next disk and reads the
// whole record again from the start of its segment.
void ReadRecord(void* record, UINT length, ReadErrorSite nextDiskSite, ReadErrorSite singleSite) {
  if (ReadArchive(record, length) == length) return;
  if (!CurrentRun.spanned) ReportReadError(singleSite);
  RequestDisk(static_cast<uint16_t>(CurrentRun.disk + 1), CurrentRun.exeNames);
  if (ReadArchive(record, length) != length) ReportReadError(nextDiskSite);
}

void ReadWithoutDiskChange(void* record, UINT length, ReadErrorSite site) {
  if (ReadArchive(record, length) != length) ReportReadError(site);
}

// Skips forward; in a single archive a skip past the end shows up as a short read of the
// next record. In a spanned set a skip that passes the end of the segment goes on at the
// start of the next disk's, so that an entry passed over (a file the user keeps) whose
// data ends on a later disk leaves the walk at the record after it, not inside its data.
// A skip beyond any file's length goes to the end of the file, so that a damaged size
// can never move the walk backwards. Bytes already held lie in the current segment, so a
// skip within them is a move in the block.
void SkipForward(uint64_t count) {
  if (count >= kFarthestSkip) {
    SeekArchiveEnd();
    return;
  }
  uint64_t here = ArchivePosition();
  while (CurrentRun.spanned && count > ArchiveBlock.held) {
    uint64_t length = SeekArchiveEnd();
    if (length < here || count <= length - here) {
      SeekArchive(here);
      break;
    }
    count -= length - here;
    RequestDisk(static_cast<uint16_t>(CurrentRun.disk + 1), CurrentRun.exeNames);
    here = 0;
  }
  SkipArchive(count);
}

[[noreturn]] void ReportDamaged() { ShowFatal(MessageText(MsgDamaged)); }

// A local header whose size fields hold 0xFFFFFFFF keeps them in its Zip64 extra field
// (read as the directory's are, the walk's position staying); such an entry's descriptor
// has 8-byte sizes. Damage there is found before anything of the entry is created.
void ReadLocalSizes() {
  const LocalHeaderRecord& header = CurrentEntry.header;
  uint64_t sizes[2] = {header.uncompressedSize, header.compressedSize};
  CurrentEntry.zip64 = header.uncompressedSize == kZip64Marker || header.compressedSize == kZip64Marker;
  if (!ReadZip64Values(ArchivePosition(), header.extraLength, sizes, 2)) ReportDamaged();
  CurrentEntry.uncompressedSize = sizes[0];
  CurrentEntry.compressedSize = sizes[1];
}

// The extra field, block by block: an AES block is kept for the entry's decryption, the
// rest is passed over.
void ReadExtraField() {
  AesEntry = AesEntryRecord();
  uint32_t left = CurrentEntry.header.extraLength;
  while (left >= 4) {
    uint8_t block[4 + kAesExtraSize];
    ReadWithoutDiskChange(block, 4, kReadSiteName);
    uint32_t size = Read16(block + 2);
    left -= 4;
    if (size > left) size = left;
    left -= size;
    if (Read16(block) == kAesExtraId && size == kAesExtraSize) {
      ReadWithoutDiskChange(block + 4, size, kReadSiteName);
      NoteAesExtraBlock(block + 4);
    } else {
      SkipForward(size);
    }
  }
  SkipForward(left);
}

bool IsFolderEntry() {
  int length = lstrlenA(CurrentEntry.name);
  return length > 0 && (CurrentEntry.name[length - 1] == '/' || CurrentEntry.name[length - 1] == '\\');
}

// Entry names never reach outside the unzip folder: the run ends before anything of
// such an entry is created.
void RefuseUnsafeName() {
  const char* reason = UnsafeNameReason(CurrentEntry.name, !CurrentEntry.nameUtf8);
  if (!reason) return;
  wsprintfA(MessageBuffer, kUnsafeNameFormat, reason, CurrentEntry.displayName);
  ShowFatal(MessageBuffer);
}
}  // namespace

int RunExtraction() {
  CurrentRun.going = true;
  AbortTarget run;
  PushAbortTarget(&run);
  if (__builtin_setjmp(run.jumpBuffer)) {
    // Files already written stay; the file of the entry being written is deleted (the
    // file it was to replace stays as it was), and the tables of the block being decoded
    // are freed.
    DiscardOutputFile();
    FreeLiveHuffmanTables();
    SetCursor(ArrowCursor);
    CurrentRun.going = CurrentEntry.nameUtf8 = false;
    return AbortPoint.code;
  }
  SetCursor(WaitCursor);
  CurrentRun.entriesRead = 0;
  CurrentRun.standingAnswer = 0;
  ForgetFolders();
  // Before the first disk: a spanned set's directory is read from its last.
  StartCentralCheck();
  if (CurrentRun.spanned) RequestDisk(1, CurrentRun.exeNames);
  if ((!CurrentRun.spanned || CurrentRun.exeNames) && !SeekArchive(SfxHeader.archiveStart))
    ShowFatal(MessageText(MsgIoError));
  WalkArchive();
  PopAbortTarget(&run);
  SetCursor(ArrowCursor);
  CurrentRun.going = CurrentEntry.nameUtf8 = false;
  return 0;
}

void WalkArchive() {
  for (;;) {
    char signature[4];
    ReadRecord(signature, 4, kReadSiteSignatureNextDisk, kReadSiteSignature);
    if (MatchesSignature(signature, SignatureLocal)) {
      ExtractLocalEntry();
    } else if (MatchesSignature(signature, SignatureCentral)) {
      if (CurrentRun.spanned) {
        // Every record of the directory has met its entry, as the end record's count does
        // for a single archive.
        if (CentralCursor.active && CentralCursor.left != 0) ShowFatal(MessageText(MsgDamaged));
        return;
      }
      SkipCentralRecord();
    } else if (MatchesSignature(signature, SignatureEndRecord)) {
      ReadEndRecord();
      return;
    } else if (MatchesSignature(signature, SignatureZip64End) && !CurrentRun.spanned) {
      SkipZip64EndRecord();
    } else if (MatchesSignature(signature, SignatureZip64Locator) && !CurrentRun.spanned) {
      SkipForward(kZip64LocatorLength);
    } else if (!MatchesSignature(signature, SignatureSpanMarker) && !CurrentRun.spanned) {
      // In a spanned set anything else, the split marker included, is passed over.
      ShowFatal(MessageText(MsgInvalidHeader));
    }
  }
}

void ExtractLocalEntry() {
  uint64_t localOffset = ArchivePosition() - 4;
  ReadRecord(&CurrentEntry.header, sizeof CurrentEntry.header, kReadSiteLocalHeaderNextDisk, kReadSiteLocalHeader);
  ++CurrentRun.entriesRead;
  CurrentEntry.encrypted = (CurrentEntry.header.flags & kFlagEncrypted) != 0;
  // The next run asks for a password when the last entry read was encrypted.
  PasswordWanted = CurrentEntry.encrypted;
  CurrentEntry.hasDescriptor = (CurrentEntry.header.flags & kFlagDescriptor) != 0;
  if (CurrentEntry.header.nameLength > kLongestEntryName) ShowFatal(MessageText(MsgNameTooLong));
  ReadExact(CurrentEntry.header.nameLength, CurrentEntry.name);
  ReadLocalSizes();
  CheckLocalAgainstCentral(localOffset);
  TakeEntryNameForm(CurrentEntry.header.flags);
  SetDisplayName(CurrentEntry.name);
  RefuseUnsafeName();
  ReadExtraField();
  CurrentEntry.remaining = CurrentEntry.compressedSize;

  if (IsFolderEntry()) {
    CreateParentFolders();
    SkipForward(CurrentEntry.compressedSize);
  } else {
    BuildOutputPath();
    CreateParentFolders();
    if (!ConfirmOverwrite()) {
      SkipForward(CurrentEntry.compressedSize);
    } else {
      if (CurrentEntry.encrypted && !CheckPassword()) ShowFatal(MessageText(Password ? MsgWrongPassword : MsgNoPassword));
      ExtractEntryData();
      // What the stream did not take of the recorded data (a stream that ended early).
      SkipForward(CurrentEntry.remaining);
      CurrentEntry.remaining = 0;
    }
  }
  if (CurrentEntry.hasDescriptor) SkipForward(CurrentEntry.zip64 ? kZip64DescriptorLength : kDescriptorLength);
}

void SkipCentralRecord() {
  uint8_t record[kCentralRecordLength];
  ReadWithoutDiskChange(record, kCentralRecordLength, kReadSiteCentralRecord);
  uint16_t nameLength = Read16(record + 24);
  if (nameLength > kLongestEntryName) ShowFatal(MessageText(MsgNameTooLong));
  ReadExact(nameLength, CurrentEntry.name);
  SkipForward(Read16(record + 26));
  SkipForward(Read16(record + 28));
}

// Format note: the Zip64 end record gives its own size after its signature; the walk
// passes over it, its count is the central check's.
void SkipZip64EndRecord() {
  uint8_t size[8];
  ReadWithoutDiskChange(size, 8, kReadSiteEndRecord);
  SkipForward(Read64(size));
}

void ReadEndRecord() {
  uint8_t record[kEndRecordLength];
  ReadWithoutDiskChange(record, kEndRecordLength, kReadSiteEndRecord);
  // Format note: the end record counts the central records; the archive holds exactly
  // one local entry for each. Where the directory is checked, each entry took one record
  // of the count it started with (the Zip64 end record's past 65,535 entries), so all of
  // them must be taken: an end record met before the directory's entries (one that counts
  // none, in front of them) would end the walk early. Where it is not, the walk's count
  // must be the end record's.
  bool counted = CentralCursor.active ? CentralCursor.left == 0 : CurrentRun.entriesRead == Read16(record + 6);
  if (!counted) ReportDamaged();
  SkipForward(Read16(record + 16));
}
