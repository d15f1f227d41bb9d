// The password dialog of an encrypted archive, run by the Unzip command before an
// extraction; OK stores the typed text as Password.
#pragma once

#include "platform/win32.h"

// True to go on with the extraction (no dialog needed, OK, or no dialog could be made),
// false after Cancel.
bool ShowPasswordDialog(HWND owner);

// After a wrong password (the walk's AskPasswordAgain): says so and asks again; Cancel,
// or a dialog that cannot be made, ends the run as cancelled.
void AskPasswordInDialog();

INT_PTR CALLBACK PasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
