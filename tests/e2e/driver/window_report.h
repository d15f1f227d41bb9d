// What a person sees in a top-level window of the program under test: caption, owner,
// message box icon and the visible controls, and the transcript lines that report it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct WindowView {
  std::string caption;
  std::string ownerCaption;
  bool hasOwner = false;
  bool hasIconStatic = false;
  HICON icon = nullptr;  // shown by the first visible SS_ICON static, in the window's process
  std::vector<std::string> controlLines;

  bool operator==(const WindowView& other) const;
};

// False with a reason if the window is gone or one of its controls did not answer.
bool ReadWindowView(HWND window, WindowView* view, std::string* error);

// "window ..." followed by one indented line per control; iconName from NameWindowIcon.
std::vector<std::string> FormatWindowReport(const WindowView& view, const std::string& iconName);
