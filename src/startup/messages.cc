// Error boxes and the OK/Cancel question, owned by MainWindow once it exists.
#include "startup/messages.h"

#include "startup/abort_point.h"
#include "startup/startup_state.h"

const char ProgramCaption[] = "Tarvex Self-Extractor";
const char HeaderCorruptText[] =
    "Tarvex Self-Extractor header corrupt.  Possible cause:  bad disk or file transfer error";

// The box is owned by MainWindow; after it is closed the run is ended through AbortWithCode with
// kAbortFailed.
void ShowFatal(LPCSTR text) {
  MessageBoxA(MainWindow, text, ProgramCaption, MB_OK | MB_ICONERROR);
  AbortWithCode(kAbortFailed);
}

void ShowHeaderCorrupt() { ShowFatal(HeaderCorruptText); }

void AbortOperation() { AbortWithCode(kAbortFailed); }

// Only an OK answer gives true. Cancel, or a box that could not be shown (MessageBoxA returns 0),
// gives false.
bool AskOkCancel(LPCSTR text) {
  return MessageBoxA(MainWindow, text, ProgramCaption, MB_OKCANCEL) == IDOK;
}
