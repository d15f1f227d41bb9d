// Storage of the start-up state.
#include "control/startup_state.h"

// Holds the process-wide start-up state as plain storage, zero until start-up writes it, so no
// constructor or static initialiser runs in the stub.
HINSTANCE InstanceHandle;
char ProgramPath[kPathCapacity];
LPSTR MessageBuffer;
LPSTR CaptionText;
LPSTR InfoText;
char HelpText[kInfoTextSize];
HCURSOR WaitCursor;
HCURSOR ArrowCursor;
bool UseDialogFont;
HWND MainWindow;
int ExitCode;
HFILE ArchiveFile;
char UnzipFolder[kPathCapacity];
LPSTR StartupQuestion;
bool HasNewShell;
bool OverwriteAll;
bool Unattended;
bool PasswordWanted;
