// Process-wide state of the user interface: the dialog font and the main dialog's
// progress timer. Plain records, zero until the dialogs set them.
#pragma once

#include "image/dialog_controls.h"
#include "platform/win32.h"

extern HFONT DialogFont;  // the East Asian and Thai dialog font, or none; made once at start-up
extern UINT_PTR MeterTimer;  // what SetTimer gave for the progress timer, or 0; the Unzip command and its timer

