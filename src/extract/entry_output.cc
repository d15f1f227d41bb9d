// One entry's output. Output staging writes it, every write checked by CheckWrite; only
// whole 2048-byte batches count as progress, the last, shorter batch does not.
// The data gives exactly the entry's recorded size, its CRC matches, or the run ends
// before the file takes its target's place.
#include "extract/entry_output.h"

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/inflate.h"
#include "extract/archive_input.h"
#include "extract/archive_walk.h"
#include "extract/extract_state.h"
#include "extract/output_file.h"
#include "extract/output_paths.h"
#include "extract/output_staging.h"
#include "extract/poll_abort.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"

namespace {
const uint16_t kMethodStored = 0;
const uint16_t kMethodDeflated = 8;
const uint32_t kProgressStep = 65536;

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
  if (!OutputOverran && OutputLeft == 0) return;
  wsprintfA(MessageBuffer, kSizeMismatchFormat, DisplayName);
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

// The low 32 bits of part * 100 / whole, by shifting and subtracting: a 64-bit division
// would bring the compiler's 600-byte library routines into the stub.
uint32_t Percent(uint32_t part, uint32_t whole) {
  uint64_t dividend = uint64_t{part} * 100;
  uint64_t remainder = 0;
  uint32_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    remainder = remainder << 1 | (dividend >> bit & 1);
    quotient <<= 1;
    if (remainder >= whole) {
      remainder -= whole;
      quotient |= 1;
    }
  }
  return quotient;
}

void CheckWrite(UINT result, UINT count) {
  if (result == static_cast<UINT>(HFILE_ERROR) || result != count) {
    wsprintfA(MessageBuffer, MessageText(MsgWriteError), DisplayName);
    ShowFatal(MessageBuffer);
  }
}

void ShowProgress() {
  if (MeterVisible) {
    uint32_t position = SfxHeader.totalSize ? static_cast<uint16_t>(Percent(BytesDone, SfxHeader.totalSize)) : 0;
    SendDlgItemMessageA(MainWindow, IDC_METER, METER_SETPOS, position, 0);
  }
  InvalidateRect(GetDlgItem(MainWindow, IDC_METER), nullptr, FALSE);
  UpdateWindow(MainWindow);
}

void AdvanceProgress() {
  if (BytesDone < BytesAtLastUpdate + kProgressStep) return;
  BytesAtLastUpdate = BytesDone;
  ShowProgress();
}

void SetFileDosTime(HFILE file, WORD date, WORD time) {
  FILETIME local, utc;
  // A date the platform cannot convert (the 30th of February) leaves the time unset
  // rather than stamping the file with whatever a failed conversion left behind.
  if (!DosDateTimeToFileTime(date, time, &local)) return;
  LocalFileTimeToFileTime(&local, &utc);
  HANDLE handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
  SetFileTime(handle, &utc, &utc, &utc);
}

void SetEntryFileTime() { SetFileDosTime(OutputFile, ClampDate(LocalHeader.date), ClampTime(LocalHeader.time)); }

void ShowProgressName() {
  wsprintfA(MessageBuffer, MessageText(MsgUnzipping), FileNamePart(DisplayName));
  if (MeterVisible) return;
  SetDlgItemTextA(MainWindow, IDC_STATUS, MessageBuffer);
  InvalidateRect(GetDlgItem(MainWindow, IDC_STATUS), nullptr, FALSE);
}

void ExtractEntryData() {
  RunningCrc = 0xFFFFFFFF;
  DecodeIo.refillInput = FillInput;
  DecodeIo.takeOutput = StageOutput;
  InputCount = 0;
  OutputCount = 0;
  OutputCursor = OutputBuffer;
  OutputLeft = LocalHeader.uncompressedSize;
  OutputOverran = false;
  CreateOutputFile();
  if (Remaining > 0) {
    if (LocalHeader.method == kMethodStored) {
      ShowProgressName();
      CopyStoredData();
    } else if (LocalHeader.method == kMethodDeflated) {
      ShowProgressName();
      // Damage shows in the size and CRC checks; only a lack of memory is reported here.
      if (Inflate() == kInflateNoMemory) ShowFatal(NotEnoughMemoryText);
    } else {
      ShowFatal(MessageText(MsgUnsupportedMethod));
    }
  }
  CheckOutputSize();
  ++FileCount;
  if (OutputCount > 0) FlushOutput();
  SetEntryFileTime();
  _lclose(OutputFile);
  OutputFile = 0;
  uint32_t crc = ~RunningCrc;
  if (crc != LocalHeader.crc32) {
    wsprintfA(MessageBuffer, MessageText(MsgBadCrc), DisplayName, crc, LocalHeader.crc32);
    ShowFatal(MessageBuffer);
  }
  PutOutputInPlace();
}
