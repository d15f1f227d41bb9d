// The font that the dialogs give a few of their controls on Thai, Japanese, Chinese and
// Korean systems in place of the templates' 8-point "MS Sans Serif".
#pragma once

#include "platform/win32.h"

// Start-up: sets UseDialogFont from the ANSI code page and makes DialogFont for it.
void SelectDialogFont();

// Sends DialogFont, redraw TRUE, to a window that exists, when the font is in use.
void SendDialogFont(HWND window);
