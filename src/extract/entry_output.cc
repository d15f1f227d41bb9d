// One entry's output. Output staging writes it, every write checked there; only whole
// 2048-byte batches count as progress, the last, shorter batch does not.
// The data gives exactly the entry's recorded size, its CRC matches, or the run ends
// before the file takes its target's place.
#include "extract/entry_output.h"

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/inflate.h"
#include "extract/aes_entry.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "extract/output_file.h"
#include "extract/output_staging.h"
#include "extract/progress.h"
#include "format/zip_format.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"

namespace {
const char kSizeMismatchFormat[] =
    "ZIP damaged: file %s: its data does not match its recorded size.  Possible cause: file transfer error.";

// Stages each refill whole: the same bytes in the same batches as taking NextByte one
// byte at a time, ending where a refill brings nothing or the entry's size is reached
// (tarvex-sfx extract of a 100 MB stored entry: 0.15 s, byte by byte 0.34 s).
void CopyStoredData() {
  while ((InputCount > 0 || FillInput() > 0) && StageOutput(InputCursor, static_cast<uint32_t>(InputCount)) == 0) {
    InputCursor += InputCount;
    InputCount = 0;
  }
}

// The data just decoded or copied: exactly the recorded size, else the entry is damaged.
void CheckOutputSize() {
  if (!CurrentEntry.outputOverran && CurrentEntry.outputLeft == 0) return;
  wsprintfA(MessageBuffer, kSizeMismatchFormat, CurrentEntry.displayName);
  ShowFatal(MessageBuffer);
}

// DOS time and date fields beyond their ranges are held at the nearest valid value.
WORD ClampTime(WORD time) {
  WORD seconds = time & 0x1F, minutes = (time >> 5) & 0x3F, hours = time >> 11;
  if (seconds > 29) seconds = 29;
  if (minutes > 59) minutes = 59;
  if (hours > 23) hours = 23;
  return static_cast<WORD>(hours << 11 | minutes << 5 | seconds);
}

WORD ClampDate(WORD date) {
  WORD day = date & 0x1F, month = (date >> 5) & 0xF, year = date >> 9;
  if (day == 0) day = 1;
  if (month == 0) month = 1;
  if (month > 12) month = 12;
  return static_cast<WORD>(year << 9 | month << 5 | day);
}
}  // namespace

void SetFileDosTime(HFILE file, WORD date, WORD time) {
  FILETIME local, utc;
  // A date the platform cannot convert (the 30th of February) leaves the time unset
  // rather than stamping the file with whatever a failed conversion left behind.
  if (!DosDateTimeToFileTime(date, time, &local)) return;
  LocalFileTimeToFileTime(&local, &utc);
  HANDLE handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
  SetFileTime(handle, &utc, &utc, &utc);
}

void SetEntryFileTime() { SetFileDosTime(CurrentEntry.outputFile, ClampDate(CurrentEntry.header.date), ClampTime(CurrentEntry.header.time)); }

void ExtractEntryData() {
  RunningCrc = 0xFFFFFFFF;
  DecodeIo.refillInput = FillInput;
  DecodeIo.takeOutput = StageOutput;
  InputCount = 0;
  CurrentEntry.outputCount = 0;
  CurrentEntry.outputCursor = OutputBuffer;
  CurrentEntry.outputLeft = CurrentEntry.uncompressedSize;
  CurrentEntry.outputOverran = false;
  CreateOutputFile();
  if (CurrentEntry.remaining > 0) {
    if (CurrentEntry.header.method == kMethodStored) {
      ShowProgressName();
      CopyStoredData();
    } else if (CurrentEntry.header.method == kMethodDeflated) {
      ShowProgressName();
      // Damage shows in the size and CRC checks; only a lack of memory is reported here.
      if (Inflate() == kInflateNoMemory) ShowFatal(NotEnoughMemoryText);
    } else {
      ShowFatal(MessageText(MsgUnsupportedMethod));
    }
  }
  if (AesEntry.active) {
    // The MAC covers the whole recorded data, also what a stream that ended early left.
    while (FillInput() > 0) {
    }
    CheckAesMac();
  }
  CheckOutputSize();
  ++CurrentRun.fileCount;
  if (CurrentEntry.outputCount > 0) FlushOutput();
  SetEntryFileTime();
  _lclose(CurrentEntry.outputFile);
  CurrentEntry.outputFile = 0;
  uint32_t crc = ~RunningCrc;
  // Format note: AE-2 entries store no CRC; their authentication code checked the data.
  bool crcStored = !AesEntry.active || AesEntry.version == kAesVersionCrc;
  if (crcStored && crc != CurrentEntry.header.crc32) {
    wsprintfA(MessageBuffer, MessageText(MsgBadCrc), CurrentEntry.displayName, crc, CurrentEntry.header.crc32);
    ShowFatal(MessageBuffer);
  }
  PutOutputInPlace();
}
