// The scenario a test hands to the Wine driver: one command a line, parsed and checked
// as a whole before anything runs, so a typo never leaves half a scenario executed.
#pragma once

#include <string>
#include <vector>

// One command a line; blank lines and lines starting with '#' are skipped. Waits in ms.
//   env NAME [TEXT]        before start: set the variable for the program (TEXT as is, or
//                          "C-quoted"; "" for an empty value), or remove it without TEXT
//   drive LETTER [FOLDER]  make LETTER a removable drive on the Linux FOLDER, as if a disk
//                          were inserted (its label from FOLDER/.windows-label), or
//                          remove the letter without FOLDER; also before start
//   start CMDLINE          run the program (once, first); the rest of the line as is
//   window [MS]            wait for its next new visible top-level window and report it
//   no-window MS           fail (reporting it) if a new window appears within MS
//   set-text ID TEXT       WM_SETTEXT to a control; TEXT as is, or "C-quoted"
//   press ID               click a button: its BN_CLICKED reaches the parent
//   click [ID]             left button down and up at the centre of the window or control
//   key VK                 WM_KEYDOWN and WM_KEYUP to the focus window (VK decimal or 0x..)
//   key-down VK            hold the key down in the program's key state (GetKeyState)
//   key-up VK              release it again
//   text ID                print the control's text now
//   font ID                print the control's font: face, height and character set
//   fits ID                print whether the control's text fits its box in that font
//   place ID               print where the control lies in its window's client area (pixels)
//   send ID MSG            send MSG (wParam and lParam 0) to the control, print the result
//   report [N=0]           report again the window N below the current one, as it is now
//   wait-text ID TEXT [MS] wait for the control to show TEXT, print it; MS may follow only
//                          a "C-quoted" TEXT
//   close                  the title bar's close box
//   sleep MS               pause
//   exit [MS]              wait for the program to end and print its exit code
// Window commands act on the last reported window that is still open. A wait ends when
// what it waits for happens, or the program has ended, else at the scenario's time limit,
// or at MS when that is smaller (wait_limits.h).
enum class Command { kEnv, kDrive, kStart, kWindow, kNoWindow, kSetText, kPress, kClick, kKey, kKeyDown, kKeyUp, kText,
                     kFont, kFits, kPlace, kSend, kReport, kWaitText, kClose, kSleep, kExit };

struct Step {
  int line = 0;
  Command command = Command::kSleep;
  std::string text;        // start: the command line; set-text, wait-text, env: the text
  std::string name;        // env: the variable
  bool hasText = false;    // env: false removes the variable
  unsigned number = 0;     // control id, virtual-key code, milliseconds or windows down
  unsigned message = 0;    // send: the message
  unsigned boundMs = 0xFFFFFFFF;  // wait-text: its own bound, or none (INFINITE)
  bool hasNumber = false;  // false when an optional number is left out
};

// Fills steps, or returns false with "line N: reason" in error.
bool ParseScenario(const std::string& content, std::vector<Step>* steps, std::string* error);
