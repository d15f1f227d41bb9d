// Refills of entry data, decrypted in place, the reads of the archive walk, and the
// read-error report that every short read of the archive ends in. A refill stays one
// batch: refills of every whole batch the block held measured no faster (tarvex-sfx
// extract and bench/inflate_bench, within their noise), and batches keep the refill
// edges where the decoder's tests put them.
#include "extract/archive_input.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "decode/decrypt.h"
#include "extract/aes_entry.h"
#include "extract/extract_state.h"
#include "extract/spanned_set.h"
#include "format/zip_format.h"
#include "image/message_catalog.h"
#include "platform/win32.h"

const char* Password;
void (*AskPasswordAgain)();

namespace {
// The bytes of the next batch held in the block: the batch, or fewer when the file ends
// inside it; HFILE_ERROR when a read fails.
UINT HeldBatch(UINT batch) {
  UINT held = HoldArchiveBytes(batch);
  return held != static_cast<UINT>(HFILE_ERROR) && held > batch ? batch : held;
}

uint8_t* TakeHeld(UINT count) {
  uint8_t* bytes = ArchiveBlock.cursor;
  TakeArchiveBytes(count);
  return bytes;
}
}  // namespace

int32_t FillInput() {
  if (CurrentEntry.remaining == 0) {
    InputCount = 0;
    return 0;
  }
  UINT batch = CurrentEntry.remaining < kInputBatch ? static_cast<UINT>(CurrentEntry.remaining) : kInputBatch;
  UINT got = HeldBatch(batch);
  if (got == static_cast<UINT>(HFILE_ERROR)) ReportReadError(kReadSiteEntryData);
  uint8_t* bytes = TakeHeld(got);
  if (got < batch) {
    // A single archive ends the run on any short read. In a spanned set the disk ran out
    // inside the entry: what came is delivered, and the rest is read from the next disk;
    // when nothing came, from there at once. An empty segment there ends the entry's data.
    if (!CurrentRun.spanned) ReportReadError(kReadSiteEntryData);
    // A segment that gives nothing from its very start is empty: the data cannot go on
    // there, and asking for the disk after it would not mend that.
    if (got == 0 && ArchivePosition() == 0) ReportReadError(kReadSiteEntryData);
    // The short batch's bytes stay where they lie in InputBuffer while the change of disk
    // starts the block afresh: the next block read comes with the next refill.
    RequestDisk(static_cast<uint16_t>(CurrentRun.disk + 1), CurrentRun.exeNames);
    if (got == 0) {
      got = HeldBatch(batch);
      if (got == static_cast<UINT>(HFILE_ERROR) || got == 0) ReportReadError(kReadSiteEntryData);
      bytes = TakeHeld(got);
    }
  }
  CurrentEntry.remaining -= got;
  if (AesEntry.active)
    DecipherAesData(bytes, got);
  else if (CurrentEntry.encrypted)
    DecryptInPlace(bytes, got);
  InputCursor = bytes;
  InputCount = static_cast<int32_t>(got);
  return InputCount;
}

void ReadExact(uint32_t count, char* buffer) {
  if (count > 0 && ReadArchive(buffer, count) != count) ReportReadError(kReadSiteName);
  buffer[count] = 0;
}

bool CheckPassword() {
  if (!Password) return false;
  bool aes = CurrentEntry.header.method == kMethodAes;
  uint8_t header[kEncryptionHeaderSize];
  if (aes) {
    ReadAesHeader();
  } else {
    if (ReadArchive(header, kEncryptionHeaderSize) != kEncryptionHeaderSize)
      ReportReadError(kReadSiteEncryptionHeader);
    CurrentEntry.remaining -= kEncryptionHeaderSize;
  }
  // Format note: writers that stream an entry do not know its CRC before the data, so with
  // a data descriptor the check byte is the high byte of the DOS time instead.
  uint8_t checkByte = CurrentEntry.hasDescriptor ? static_cast<uint8_t>(CurrentEntry.header.time >> 8) : static_cast<uint8_t>(CurrentEntry.header.crc32 >> 24);
  for (;;) {
    if (aes ? TestAesPassword(Password) : TestEncryptionHeader(header, Password, checkByte) == 0) return true;
    if (!AskPasswordAgain) return false;
    AskPasswordAgain();
  }
}

void ReportReadError(ReadErrorSite site) {
  int length = wsprintfA(MessageBuffer, MessageText(MsgReadError), ProgramPath);
  wsprintfA(MessageBuffer + length, " <%d>", static_cast<int>(site));
  ShowFatal(MessageBuffer);
}
