// Reading the option strings. A block longer than the read buffer is refused as a damaged
// header; strings longer than their destinations, or a last string without its
// terminator, are cut to fit rather than overrunning anything. Builders write neither.
#include "image/info_block.h"

#include "control/installer_state.h"
#include "control/messages.h"
#include "control/shown_text.h"
#include "control/startup_state.h"
#include "image/language_catalog.h"
#include "image/sfx_header.h"
#include "platform/win32.h"

namespace {
// Copies the string at *cursor into `to` (capacity bytes, always terminated, cut if
// longer) and moves the cursor past its terminator; stops at `end`.
void TakeString(const char** cursor, const char* end, char* to, int capacity) {
  const char* p = *cursor;
  int length = 0;
  while (p + length < end && p[length]) ++length;
  if (to) {
    int copied = length < capacity - 1 ? length : capacity - 1;
    for (int i = 0; i < copied; ++i) to[i] = p[i];
    to[copied] = 0;
  }
  *cursor = p + length < end ? p + length + 1 : end;
}
}  // namespace

void ReadInfoBlock() {
  if (SfxHeader.infoOffset == 0) return;
  DWORD length = SfxHeader.archiveStart - SfxHeader.infoOffset;
  if (SfxHeader.archiveStart < SfxHeader.infoOffset) ShowHeaderCorrupt();
  // The strings are read; the languages after them only when one is chosen.
  if (length > kInfoBlockReadSize && (SfxHeader.flags & FlagLanguages)) length = kInfoBlockReadSize;
  if (length > kInfoBlockReadSize) ShowHeaderCorrupt();
  if (_llseek(ArchiveFile, static_cast<LONG>(SfxHeader.infoOffset), FILE_BEGIN) !=
      static_cast<LONG>(SfxHeader.infoOffset))
    ShowHeaderCorrupt();

  char block[kInfoBlockReadSize + 1];
  for (char& c : block) c = 0;
  if (_lread(ArchiveFile, block, length) != length) ShowHeaderCorrupt();

  const char* cursor = block;
  const char* end = block + length;
  TakeString(&cursor, end, UnzipFolder, kPathCapacity);
  TakeString(&cursor, end, nullptr, 0);
  if (cursor < end && *cursor) {
    StartupQuestion = static_cast<LPSTR>(GlobalAlloc(GPTR, kStartupQuestionSize));
    TakeString(&cursor, end, StartupQuestion, kStartupQuestionSize);
  } else {
    TakeString(&cursor, end, nullptr, 0);
  }
  if (SfxHeader.flags & FlagCustomCaption)
    TakeString(&cursor, end, CaptionText, kCaptionTextSize);
  else
    TakeString(&cursor, end, nullptr, 0);
  TakeString(&cursor, end, InfoText, kInfoTextSize);
  // Builders before the installer mode end the block here: no program is then run.
  TakeString(&cursor, end, Installer.program, kRunProgramCapacity);
  TakeString(&cursor, end, Installer.arguments, kRunArgumentsCapacity);
  TakeString(&cursor, end, HelpText, kInfoTextSize);
  StoredLanguages.offset = SfxHeader.infoOffset + static_cast<DWORD>(cursor - block);
  if (SfxHeader.flags & FlagOptionTextsUtf8) {
    OptionCodePage = CP_UTF8;
    MakeAnsi(UnzipFolder, kPathCapacity);
  }
  if (CaptionText && *CaptionText) BoxCaption = CaptionText;
}
