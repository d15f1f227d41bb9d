// The preparation step of start-up: the checks of the program's own file, the work
// buffers, the stored texts and the option strings. Shared with the builder's verify, so
// that a file passes there exactly when it passes in the stub.
#include "startup/prepare_image.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/inflate.h"
#include "extract/archive_block.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "extract/output_staging.h"
#include "extract/spanned_set.h"
#include "image/info_block.h"
#include "image/message_catalog.h"
#include "image/self_check.h"
#include "image/sfx_header.h"
#include "image/zip_signature.h"
#include "platform/win32.h"

void AllocWorkBuffers() {
  SlideWindow = static_cast<BYTE*>(LocalAlloc(LPTR, kSlideWindowAllocation));
  InputBuffer = static_cast<BYTE*>(LocalAlloc(LPTR, kInputBufferSize));
  OutputBuffer = static_cast<BYTE*>(LocalAlloc(LPTR, kOutputBufferSize));
}

void FreeWorkBuffers() {
  if (SlideWindow) LocalFree(SlideWindow);
  if (InputBuffer) LocalFree(InputBuffer);
  if (OutputBuffer) LocalFree(OutputBuffer);
  SlideWindow = InputBuffer = OutputBuffer = nullptr;
  if (ArchiveFile > 0) _lclose(ArchiveFile);
  if (CurrentEntry.outputFile > 0) _lclose(CurrentEntry.outputFile);
  ArchiveFile = CurrentEntry.outputFile = 0;
}

void PrepareImage() {
  AssembleZipSignatures();
  BuildCrcTable();
  OpenOwnFile();
  if (SfxHeader.imageChecksum != 0)
    VerifyImageChecksum(SfxHeader.archiveStart, SfxHeader.imageChecksum, SfxHeader.magic);
  CurrentRun.spanned = (SfxHeader.flags & FlagSpanned) != 0;
  CurrentRun.exeNames = (SfxHeader.flags & FlagSegmentsNamedExe) != 0;
  CurrentRun.disk = 1;
  AllocWorkBuffers();
  if (!SlideWindow || !InputBuffer || !OutputBuffer) ShowHeaderCorrupt();
  LoadMessageCatalog();
  // The option strings of a spanned set are read from disk 1, whichever disk is in the
  // drive; there the program's own file is the segment.
  if (CurrentRun.spanned) RequestDisk(1, true);
  ReadInfoBlock();
  if (!CurrentRun.spanned && SfxHeader.endRecordOffset != 0) CheckEndRecord();
}

