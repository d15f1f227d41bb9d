// Text from an archive or a self-extractor on the user's terminal. Control characters
// (C0, DEL and the C1 controls U+0080..U+009F) and bytes that are not well-formed UTF-8
// are shown as \xNN, so that a name cannot move the cursor, recolour or retitle the
// terminal; every other character, a backslash too, is shown as is.
#pragma once

#include <string>

bool IsControlByte(unsigned char c);

// A name or a line: every control character is escaped.
std::string EscapeControls(const std::string& text);

// A message of several lines (a box text, which may hold a name): its line breaks stay,
// every other control character is escaped.
std::string EscapeControlsKeepingLines(const std::string& text);

// The message with every copy of the name in it escaped whole, line breaks included, so
// that a name cannot start a line of its own in a message that keeps its lines.
std::string EscapeNameWithin(const std::string& message, const std::string& name);
