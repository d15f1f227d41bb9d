// Escaping control characters for the terminal.
#include "builder/base/terminal_text.h"

#include <stdio.h>

namespace {
std::string Escaped(const std::string& text, bool keepLines) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (IsControlByte(c) && !(keepLines && c == '\n')) {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string EscapeControls(const std::string& text) { return Escaped(text, false); }

std::string EscapeControlsKeepingLines(const std::string& text) { return Escaped(text, true); }
