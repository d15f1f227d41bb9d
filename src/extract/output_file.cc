// The new file is named "~tvNN" in the target's folder: short, so a target path that fits
// the platform's limit leaves room for it, and created only if no file of that name is
// there (CREATE_NEW never opens what exists, nor follows a link there).
#include "extract/output_file.h"

#include "control/messages.h"
#include "control/run_log.h"
#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "extract/output_paths.h"
#include "extract/wide_names.h"
#include "image/message_catalog.h"
#include "platform/win32.h"

namespace {
const int kTempNameTries = 100;

[[noreturn]] void ReportCannotCreate() {
  wsprintfA(MessageBuffer, MessageText(MsgCannotCreateFile), DisplayName);
  ShowFatal(MessageBuffer);
}

// OutputTempName becomes the target's folder and the name for try n.
void MakeTempName(int n) {
  lstrcpynA(OutputTempName, EntryName, kOutputPathCapacity);
  char* name = FileNamePart(OutputTempName, EntryNameUtf8);
  wsprintfA(name, "~tv%d", n);
}
}  // namespace

void CreateOutputFile() {
  SetDisplayName(EntryName);
  for (int n = 0; n < kTempNameTries; ++n) {
    MakeTempName(n);
    HANDLE file = EntryNameUtf8 ? CreateWideFile(OutputTempName)
                                : CreateFileA(OutputTempName, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      OutputFile = static_cast<HFILE>(reinterpret_cast<intptr_t>(file));
      return;
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  OutputTempName[0] = 0;
  ReportCannotCreate();
}

void PutOutputInPlace() {
  // Windows 9x has no MoveFileExA: there the old file is deleted first, and only there.
  bool moved = (EntryNameUtf8 ? ReplaceWithWideFile(OutputTempName, EntryName)
                              : MoveFileExA(OutputTempName, EntryName, MOVEFILE_REPLACE_EXISTING)) != FALSE;
  if (!moved && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
    DeleteFileA(EntryName);
    moved = MoveFileA(OutputTempName, EntryName) != FALSE;
  }
  if (!moved) ReportCannotCreate();  // the abort path deletes the new file
  OutputTempName[0] = 0;
  LogLine("unzipped", EntryName, EntryNameUtf8);
}

void DiscardOutputFile() {
  if (OutputFile > 0) _lclose(OutputFile);
  OutputFile = 0;
  if (!OutputTempName[0]) return;
  if (EntryNameUtf8)
    DeleteWideFile(OutputTempName);
  else
    DeleteFileA(OutputTempName);
  OutputTempName[0] = 0;
}
