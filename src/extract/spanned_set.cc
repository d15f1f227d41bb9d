// Disk changes of a spanned set. The prompts repeat without limit; only the right disk,
// Ignore, Abort or Cancel end them.
#include "extract/spanned_set.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "control/switches.h"
#include "extract/archive_block.h"
#include "extract/extract_state.h"
#include "image/message_catalog.h"
#include "platform/win32.h"
#include "control/shown_text.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ProgramPath with everything from its last "." replaced by the extension; a path without
// a "." gets the extension appended.
void SegmentFileName(char* name, bool exeNames) {
  // The copy stops at kPathCapacity bytes, so an overlong ProgramPath is cut rather than overrun.
  lstrcpynA(name, ProgramPath, kPathCapacity);
  char* dot = nullptr;
  // Only a dot with no separator after it counts: for "C:\A.B\SETUP" the dot is dropped at '\', so
  // ".EXE" is appended.
  for (char* p = name; *p; ++p)
    if (*p == '.') dot = p;
    else if (*p == '\\' || *p == '/') dot = nullptr;
  if (!dot) dot = name + lstrlenA(name);
  // The extension needs four characters and a terminator past the dot.
  if (dot - name + 5 > kPathCapacity) ShowHeaderCorrupt();
  lstrcpynA(dot, exeNames ? ".EXE" : ".ZIP", 5);
}
}  // namespace

uint16_t ReadDiskNumber(const char* drive) {
  char root[4] = {drive[0], drive[1], '\\', 0};
  char label[32];
  // With no readable volume (an empty drive), the answer is kNoDiskNumber.
  if (!GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0)) return kNoDiskNumber;
  label[sizeof label - 1] = 0;
  static const char kPrefix[] = "PKBACK#";
  for (int i = 0; i < 7; ++i)
    if (label[i] != kPrefix[i]) return kNoDiskNumber;
  const char* p = label;
  while (*p && *p != ' ' && *p != '.') ++p;
  if (!*p) return kNoDiskNumber;
  while (*p && !IsDigit(*p)) ++p;
  if (!*p) return kNoDiskNumber;
  uint16_t number = 0;
  for (; IsDigit(*p); ++p) number = static_cast<uint16_t>(number * 10 + (*p - '0'));
  return number;
}

void RequestDisk(uint16_t disk, bool exeNames) {
  if (ArchiveFile > 0) _lclose(ArchiveFile);
  ArchiveFile = 0;
  char drive[3] = {ProgramPath[0], ':', 0};
  for (;;) {
    uint16_t found = ReadDiskNumber(drive);
    // Retry reads the label again, and Ignore takes the requested disk as present. A silent run
    // cannot ask, so it ends.
    while (found == kNoDiskNumber) {
      wsprintfA(MessageBuffer, MessageText(MsgWrongDisk), disk);
      if (Switches.silent) ShowFatal(MessageBuffer);
      int answer = ShowBox(MainWindow, MessageBuffer, MB_ABORTRETRYIGNORE | MB_ICONQUESTION);
      if (answer == IDABORT) AbortOperation();
      found = answer == IDIGNORE ? disk : ReadDiskNumber(drive);
    }
    // The disk found is recorded even when it is not the one asked for.
    CurrentRun.disk = found;
    if (found == disk) break;
    wsprintfA(MessageBuffer, MessageText(MsgInsertDisk), disk, drive);
    if (!AskOkCancel(MessageBuffer)) AbortOperation();
  }
  char segment[kPathCapacity];
  SegmentFileName(segment, exeNames);
  ArchiveFile = _lopen(segment, OF_READ | OF_SHARE_DENY_WRITE);
  if (ArchiveFile == HFILE_ERROR) {
    ArchiveFile = 0;
    ShowHeaderCorrupt();
  }
  // Each segment's block offsets count from its own first byte.
  StartArchiveBlock(0);
}
