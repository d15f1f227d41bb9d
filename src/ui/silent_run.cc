// The silent run. It takes the main dialog's place and asks nothing: a question has its
// documented answer (the start-up question yes, an existing file kept unless /overwrite
// or the builder's default says replace), and whatever would have been a box ends the run
// with code 2 and a line in the log.
#include "ui/silent_run.h"

#include "control/abort_point.h"
#include "control/installer_state.h"
#include "control/messages.h"
#include "control/run_log.h"
#include "control/startup_state.h"
#include "control/switches.h"
#include "extract/archive_input.h"
#include "extract/archive_walk.h"
#include "extract/extract_state.h"
#include "extract/made_folders.h"
#include "image/message_catalog.h"
#include "ui/unzip_folder.h"

namespace {
// Logs the text and ends the run as an error, without a box.
void FailSilently(const char* text) {
  LogLine("error", text, false);
  ExitCode = kAbortFailed;
}
}  // namespace

void RunSilently() {
  CompleteUnzipFolder();
  if (!UnzipFolder[0]) return FailSilently(MessageText(MsgNoFolder));
  if (HasUnsupportedChars(UnzipFolder)) return FailSilently(UnzipFolder);
  if (PasswordWanted) {
    if (!Switches.password || !*Switches.password) return FailSilently(MessageText(MsgNoPassword));
    Password = Switches.password;
  }
  CurrentRun.bytesDone = CurrentRun.bytesAtLastUpdate = 0;
  CurrentRun.fileCount = 0;
  NoteUnzipFolderBeforeRun();
  ExitCode = RunExtraction();
  if (ExitCode != 0) RemoveEmptyFoldersMadeByRun();
  if (ExitCode == 0) Installer.unzipped = true;
}
