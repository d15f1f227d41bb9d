// Text from an archive or a self-extractor on the user's terminal. Control characters
// (bytes below 0x20, and 0x7F) are shown as \xNN, so that a name cannot move the cursor,
// recolour or retitle the terminal; every other byte, a backslash too, is shown as is.
#pragma once

#include <string>

bool IsControlByte(unsigned char c);

// A name or a line: every control character is escaped.
std::string EscapeControls(const std::string& text);

// A message of several lines (a box text, which may hold a name): its line breaks stay,
// every other control character is escaped.
std::string EscapeControlsKeepingLines(const std::string& text);
