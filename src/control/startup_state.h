// Process-wide state that start-up creates and every subsystem reads. Plain records,
// zero until start-up sets them; no constructors run in the stub.
#pragma once

#include "platform/win32.h"

const int kPathCapacity = 264;        // 260 characters, the terminator and slack
// wsprintfA writes at most 1024 bytes, so no formatted message can overrun this buffer,
// whatever the length of the paths in it.
const int kMessageBufferSize = 1025;
const int kCaptionTextSize = 65;
const int kInfoTextSize = 512;

extern HINSTANCE InstanceHandle;  // set by StartUp
extern char ProgramPath[kPathCapacity];  // the running file, long form; set by StartUp
extern LPSTR MessageBuffer;       // where messages are formatted; allocated by StartUp
extern LPSTR CaptionText;         // custom caption; allocated by StartUp, filled from the info block
extern LPSTR InfoText;            // the "-info" text; allocated by StartUp, filled from the info block
extern char HelpText[kInfoTextSize];  // the builder's own Help text, or empty; from the info block
extern HCURSOR WaitCursor;        // loaded by StartUp
extern HCURSOR ArrowCursor;       // loaded by StartUp
extern bool UseDialogFont;        // set by StartUp from the ANSI code page
extern HWND MainWindow;           // owner of every box; set by the main dialog while it runs
extern int ExitCode;              // 0, kAbortCancelled or kAbortFailed: how the last run or start-up ended
extern HFILE ArchiveFile;         // the program's own file (or a disk's segment); opened by start-up

const int kStartupQuestionSize = 514;

extern char UnzipFolder[kPathCapacity];  // folder to unzip to; info block, command line, dialog
extern LPSTR StartupQuestion;     // allocated by the info block when it has a question; freed after it
extern bool HasNewShell;          // the system is version 4 or later: the folder browser may be offered
extern bool OverwriteAll;         // replace existing files without asking; flags, then the dialog
extern bool Unattended;           // extract without waiting for the user; flags, then the command line
// A password is asked for before a run: set by start-up from the header's flags, then by
// the walk to whether the last entry it read was encrypted.
extern bool PasswordWanted;
