// The new file is named "~tvNN" in the target's folder: short, so a target path that fits
// the platform's limit leaves room for it, and created only if no file of that name is
// there (CREATE_NEW never opens what exists, nor follows a link there).
#include "extract/output_file.h"

#include "control/messages.h"
#include "control/run_log.h"
#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "extract/path_parts.h"
#include "extract/wide_names.h"
#include "image/message_catalog.h"
#include "platform/win32.h"

namespace {
const int kTempNameTries = 100;

[[noreturn]] void ReportCannotCreate() {
  wsprintfA(MessageBuffer, MessageText(MsgCannotCreateFile), CurrentEntry.displayName);
  ShowFatal(MessageBuffer);
}

// The entry's outputTempName becomes the target's folder and the name for try n.
void MakeTempName(int n) {
  lstrcpynA(CurrentEntry.outputTempName, CurrentEntry.name, kOutputPathCapacity);
  char* name = FileNamePart(CurrentEntry.outputTempName, CurrentEntry.nameUtf8);
  wsprintfA(name, "~tv%d", n);
}
}  // namespace

void CreateOutputFile() {
  SetDisplayName(CurrentEntry.name);
  for (int n = 0; n < kTempNameTries; ++n) {
    MakeTempName(n);
    HANDLE file = CurrentEntry.nameUtf8 ? CreateWideFile(CurrentEntry.outputTempName)
                                : CreateFileA(CurrentEntry.outputTempName, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CurrentEntry.outputFile = static_cast<HFILE>(reinterpret_cast<intptr_t>(file));
      return;
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  CurrentEntry.outputTempName[0] = 0;
  ReportCannotCreate();
}

void PutOutputInPlace() {
  // Windows 9x has no MoveFileExA: there the old file is deleted first, and only there.
  bool moved = (CurrentEntry.nameUtf8 ? ReplaceWithWideFile(CurrentEntry.outputTempName, CurrentEntry.name)
                              : MoveFileExA(CurrentEntry.outputTempName, CurrentEntry.name, MOVEFILE_REPLACE_EXISTING)) != FALSE;
  if (!moved && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
    DeleteFileA(CurrentEntry.name);
    moved = MoveFileA(CurrentEntry.outputTempName, CurrentEntry.name) != FALSE;
  }
  if (!moved) ReportCannotCreate();  // the abort path deletes the new file
  CurrentEntry.outputTempName[0] = 0;
  LogLine("unzipped", CurrentEntry.name, CurrentEntry.nameUtf8);
}

void DiscardOutputFile() {
  if (CurrentEntry.outputFile > 0) _lclose(CurrentEntry.outputFile);
  CurrentEntry.outputFile = 0;
  if (!CurrentEntry.outputTempName[0]) return;
  if (CurrentEntry.nameUtf8)
    DeleteWideFile(CurrentEntry.outputTempName);
  else
    DeleteFileA(CurrentEntry.outputTempName);
  CurrentEntry.outputTempName[0] = 0;
}
