// Error boxes and the OK/Cancel question, owned by MainWindow once it exists.
#include "control/messages.h"

#include "control/abort_point.h"
#include "control/startup_state.h"

const char ProgramCaption[] = "Tarvex Self-Extractor";
const char HeaderCorruptText[] =
    "Tarvex Self-Extractor header corrupt.  Possible cause:  bad disk or file transfer error";
const char NotEnoughMemoryText[] = "not enough memory";

void ShowFatal(LPCSTR text) {
  MessageBoxA(MainWindow, text, ProgramCaption, MB_OK | MB_ICONERROR);
  AbortWithCode(kAbortFailed);
}

void ShowHeaderCorrupt() { ShowFatal(HeaderCorruptText); }

void AbortOperation() { AbortWithCode(kAbortCancelled); }

bool AskOkCancel(LPCSTR text) {
  return MessageBoxA(MainWindow, text, ProgramCaption, MB_OKCANCEL) == IDOK;
}
