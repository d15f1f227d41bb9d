// The main dialog: what the file is, where it unzips to, and the Unzip, Run Tarvex,
// Close, About, Help and Browse commands. Every way out of it is EndDialog with 1.
#pragma once

#include "platform/win32.h"

// Start-up's last step before clean-up: runs the dialog, modal and without an owner,
// from a copy of the stored template; skipped when the copy's block cannot be had.
void RunMainDialog();

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The Unzip command: checks the folder, asks for a password, runs one extraction with
// its progress display, and reports the result (an abort ends the dialog).
void RunUnzipCommand(HWND dialog);

// Moves a window to the middle of the screen without resizing or activating it.
void CentreOnScreen(HWND window);
// A dialog from an in-memory template: a Unicode window on NT, so that its labels keep
// every script whatever the code page; an ANSI one on Windows 9x, which has no other.
INT_PTR RunDialogTemplate(const BYTE* copy, HWND owner, DLGPROC procedure);

// Shows or hides (SW_SHOW, SW_HIDE) a control of the dialog when it exists.
void ShowDialogItem(HWND dialog, int id, int how);
