// Finding the controls of another process's window and reading their text. Every message
// sent across processes waits at most until the scenario's limit, so a hung program
// cannot stall the driver, while a busy one may answer late.
#pragma once

#include <windows.h>

#include <string>

// SendMessage to another process's window, waiting for the answer until the scenario's
// limit; false if none came.
bool SendBoundedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result);

// Looks through all descendants, first match in z-order; null if there is none.
HWND FindControl(HWND window, int id);

// The live text (WM_GETTEXT), as UTF-8; false if the window did not answer in time.
bool ReadControlText(HWND control, std::string* text);

// The caption as stored by the system, without sending the window a message.
std::string ReadCaption(HWND window);
