// The boxes that report failures and ask OK/Cancel. Every fatal path shows its text
// here and leaves through the AbortPoint; these are the texts that exist before the
// message catalogue does.
#pragma once

#include "platform/win32.h"

extern const char HeaderCorruptText[];
extern const char NotEnoughMemoryText[];  // "not enough memory"

[[noreturn]] void ShowFatal(LPCSTR text);
[[noreturn]] void ShowHeaderCorrupt();
// Ends the operation because the user cancelled it (a disk prompt answered Cancel); in a
// silent run, where nobody is asked, as an error.
[[noreturn]] void AbortOperation();
// Silent, asks nothing: logs the text and answers Cancel.
bool AskOkCancel(LPCSTR text);
