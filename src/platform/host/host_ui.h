// The host's stand-in for the dialog side of extraction: what the extraction code does
// to the dialog is recorded as lines of text, and window messages come from a queue that
// tests fill (empty by default, so abort polling finds nothing).
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

std::vector<std::string>& HostUiLog();
void QueueHostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void ResetHostUi();
