// Error boxes and the OK/Cancel question, owned by MainWindow once it exists.
#include "control/messages.h"

#include "control/abort_point.h"
#include "control/run_log.h"
#include "control/startup_state.h"
#include "control/switches.h"
#include "control/shown_text.h"

const char HeaderCorruptText[] =
    "Tarvex Self-Extractor header corrupt.  Possible cause:  bad disk or file transfer error";
const char NotEnoughMemoryText[] = "not enough memory";

void ShowFatal(LPCSTR text) {
  LogLine("error", text, false);
  if (!Switches.silent) ShowBox(MainWindow, text, MB_OK | MB_ICONERROR);
  AbortWithCode(kAbortFailed);
}

void ShowHeaderCorrupt() { ShowFatal(HeaderCorruptText); }

// Silent, nobody could have cancelled: what stopped the run is an error.
void AbortOperation() { AbortWithCode(Switches.silent ? kAbortFailed : kAbortCancelled); }

bool AskOkCancel(LPCSTR text) {
  if (Switches.silent) {
    LogLine("error", text, false);
    return false;
  }
  return ShowBox(MainWindow, text, MB_OKCANCEL) == IDOK;
}
