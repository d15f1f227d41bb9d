// The driver's side of driver_hook.dll, which it hooks into the program under test:
// waiting until posted input has been taken, and naming a message box icon, both of
// which can only be known inside that program.
#pragma once

#include <windows.h>

#include <string>

// The thread that owns a window, and its process; taken before posting input, since
// the input may well close the window.
struct TargetThread {
  DWORD threadId = 0;
  DWORD processId = 0;
};

TargetThread FindTargetThread(HWND window);

// Waits (bounded) until the thread has taken everything posted to it so far, or its
// process has ended. False with a reason if the program did not get there.
bool WaitForPostedInput(const TargetThread& target, std::string* error);

// "error", "question", "warning", "information", "none" or "other": the standard icon
// shown by the window's first visible SS_ICON static. False with a reason on no answer.
bool NameWindowIcon(HWND window, std::string* name, std::string* error);

// The font the control draws with, read inside the program: false in *hasFont when it
// has none of its own. False with a reason on no answer.
bool ReadControlFont(HWND control, LOGFONTW* font, bool* hasFont, std::string* error);

// Sets the key's state, down or up, in the key state of the thread that owns the window,
// as GetKeyState sees it there. False with a reason on no answer.
bool SetTargetKeyState(HWND window, unsigned virtualKey, bool down, std::string* error);

// Removes the hooks put on the program's threads.
void RemoveTargetHooks();
