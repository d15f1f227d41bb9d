// What the driver and its hook DLL (running inside the program under test) agree on:
// the registered messages the driver posts, and the named events the hook answers by.
// Each request carries a sequence number in the low 16 bits of wParam, its argument if
// any above them, and the driver's process id in lParam.
#pragma once

#include <windows.h>

// Posted to the target thread after input: "tell me when you have taken this".
constexpr const wchar_t* kBarrierMessageName = L"TarvexDriverBarrier";
// Posted to a window: "which standard icon does your first icon static show?"
constexpr const wchar_t* kIconQueryMessageName = L"TarvexDriverIconQuery";

// Posted to a control: "which font do you draw with?" The hook copies the font's
// LOGFONTW into the request's reply area and answers 0, or answers 1 when the control
// has no font of its own (it draws with the system font).
constexpr const wchar_t* kFontQueryMessageName = L"TarvexDriverFontQuery";

// Posted to the target thread: "set this key's state"; the argument is the virtual-key
// code times two, plus one for down.
constexpr const wchar_t* kKeyStateMessageName = L"TarvexDriverKeyState";

// The request's sequence number and argument, as packed into wParam.
inline DWORD RequestSequence(WPARAM wParam) { return static_cast<DWORD>(wParam & 0xFFFF); }
inline DWORD RequestArgument(WPARAM wParam) { return static_cast<DWORD>(wParam >> 16); }

// Answers to an icon query, each its own event; a barrier has only answer 0.
enum IconAnswer { kIconNone, kIconError, kIconQuestion, kIconWarning, kIconInformation,
                  kIconOther, kIconAnswerCount };

// The named memory a request's larger answer is written to, made by the driver.
inline void FormatReplyAreaName(DWORD driverId, DWORD sequence, wchar_t (&name)[80]) {
  wsprintfW(name, L"TarvexDriverReplyArea-%lu-%lu", static_cast<unsigned long>(driverId),
            static_cast<unsigned long>(sequence));
}

inline void FormatReplyEventName(DWORD driverId, DWORD sequence, int answer,
                                 wchar_t (&name)[80]) {
  wsprintfW(name, L"TarvexDriverReply-%lu-%lu-%d", static_cast<unsigned long>(driverId),
            static_cast<unsigned long>(sequence), answer);
}
