// Launching from the main dialog: the registered archiver on this file, and the Help and
// About boxes.
#pragma once

#include "platform/win32.h"

// Starts the archiver registered on the system with this file; true when it started,
// and the main dialog then closes.
bool OpenInArchiver();

// The help text for this file, in a box owned by MainWindow.
void ShowHelp();

// The switches and exit codes, in a box without owner (for /?); none in a silent run.
void ShowSwitchesHelp();

// The About text, in a box owned by the dialog.
void ShowAbout(HWND dialog);
