// The start-up sequence, as a list of named steps. Everything before the AbortPoint is
// armed cannot fail fatally; every check after it ends the process through that point.
#include "startup/startup.h"

#include "decode/crc32.h"
#include "extract/extract_state.h"
#include "image/self_check.h"
#include "image/sfx_header.h"
#include "startup/abort_point.h"
#include "startup/startup_state.h"

namespace {
bool IsDialogFontCodePage(UINT codePage) {
  return codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// The folder of the executable becomes the current directory, so that a default folder
// of "." means that folder. In a drive's root only the drive itself is passed.
void MakeExecutableFolderCurrent() {
  char path[512];
  if (!GetModuleFileNameA(nullptr, path, sizeof path)) return;
  char* lastBackslash = nullptr;
  for (char* p = path; *p; ++p)
    if (*p == '\\') lastBackslash = p;
  if (lastBackslash) *lastBackslash = 0;
  SetCurrentDirectoryA(path);
}

void AllocateTextBuffers() {
  CaptionText = static_cast<LPSTR>(GlobalAlloc(GPTR, kCaptionTextSize));
  InfoText = static_cast<LPSTR>(GlobalAlloc(GPTR, kInfoTextSize));
  MessageBuffer = static_cast<LPSTR>(GlobalAlloc(GPTR, kMessageBufferSize));
}

void FreeTextBuffers() {
  if (CaptionText) GlobalFree(CaptionText);
  if (InfoText) GlobalFree(InfoText);
  if (MessageBuffer) GlobalFree(MessageBuffer);
  CaptionText = InfoText = MessageBuffer = nullptr;
}

void TakeProgramPath() {
  GetModuleFileNameA(nullptr, ProgramPath, 261);
  MakeLongPath(ProgramPath);
}

void CloseFiles() {
  if (ArchiveFile > 0) _lclose(ArchiveFile);
  if (OutputFile > 0) _lclose(OutputFile);
  ArchiveFile = OutputFile = 0;
}
}  // namespace

void MakeLongPath(char* path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FindClose(search);
  char* name = path;
  for (char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  int room = 261 - static_cast<int>(name - path);
  if (room > 0 && lstrlenA(found.cFileName) < room) lstrcpyA(name, found.cFileName);
}

void PrepareImage() {
  BuildCrcTable();
  OpenOwnFile();
  if (SfxHeader.imageChecksum != 0)
    VerifyImageChecksum(SfxHeader.archiveStart, SfxHeader.imageChecksum, SfxHeader.magic);
}

int StartUp(HINSTANCE instance, char* tail) {
  (void)tail;
  UseDialogFont = IsDialogFontCodePage(GetACP());
  WaitCursor = LoadCursorA(nullptr, IDC_WAIT);
  ArrowCursor = LoadCursorA(nullptr, IDC_ARROW);
  MakeExecutableFolderCurrent();
  InstanceHandle = instance;
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  AllocateTextBuffers();
  TakeProgramPath();

  AbortTarget startUp;
  PushAbortTarget(&startUp);
  if (__builtin_setjmp(startUp.jumpBuffer)) return 0;

  PrepareImage();

  PopAbortTarget(&startUp);
  CloseFiles();
  FreeTextBuffers();
  return 0;
}
