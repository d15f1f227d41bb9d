// What a person does to the current window: type into a field, press a button, click,
// hit a key, close the window. Each returns false with a reason if a person could not
// have done it (no such control, hidden or disabled) or the window did not answer.
#pragma once

#include <windows.h>

#include <string>

bool SetControlText(HWND window, int id, const std::string& text, std::string* error);

// Posts the WM_COMMAND/BN_CLICKED a click on the button sends to its parent.
bool PressButton(HWND window, int id, std::string* error);

// Left button down and up at the centre of the window, or of its control when hasId.
bool ClickWindow(HWND window, bool hasId, int id, std::string* error);

// WM_KEYDOWN and WM_KEYUP to the focus window of the window's thread.
bool PressKey(HWND window, unsigned virtualKey, std::string* error);

// Holds the key down (or releases it) in the key state of the window's thread, as if it
// were held while the next input arrives; no key message is sent.
bool HoldKey(HWND window, unsigned virtualKey, bool down, std::string* error);

// The close box of the title bar: WM_SYSCOMMAND/SC_CLOSE.
bool PressCloseBox(HWND window, std::string* error);
