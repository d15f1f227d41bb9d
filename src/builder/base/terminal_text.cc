// Escaping for the terminal. Text is read as UTF-8: a well-formed character is shown as
// it is unless it is a control (C0, DEL or C1); controls and every byte that is not part
// of a well-formed character are shown as \xNN, byte by byte.
#include "builder/base/terminal_text.h"

#include <stdint.h>
#include <stdio.h>

namespace {
void AppendEscaped(unsigned char c, std::string* out) {
  char escaped[8];
  snprintf(escaped, sizeof escaped, "\\x%02x", c);
  *out += escaped;
}

// The length of the well-formed UTF-8 character at `at` (shortest form, no surrogates,
// at most U+10FFFF), its code point in *code; 0 when the bytes there are not one.
size_t CharacterLength(const std::string& text, size_t at, uint32_t* code) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  size_t length = first < 0x80 ? 1
                  : (first & 0xE0) == 0xC0 ? 2
                  : (first & 0xF0) == 0xE0 ? 3
                  : (first & 0xF8) == 0xF0 ? 4
                                           : 0;
  if (length == 0 || text.size() - at < length) return 0;
  *code = length == 1 ? first : first & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    *code = *code << 6 | (next & 0x3F);
  }
  static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (*code < kSmallest[length] || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return 0;
  return length;
}

std::string Escaped(const std::string& text, bool keepLines) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    uint32_t code = 0;
    size_t length = CharacterLength(text, at, &code);
    bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    if (length != 0 && (!control || (keepLines && code == '\n'))) {
      out.append(text, at, length);
      at += length;
      continue;
    }
    for (size_t i = 0; i < (length ? length : 1); ++i) AppendEscaped(static_cast<unsigned char>(text[at + i]), &out);
    at += length ? length : 1;
  }
  return out;
}
}  // namespace

bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string EscapeControls(const std::string& text) { return Escaped(text, false); }

std::string EscapeControlsKeepingLines(const std::string& text) { return Escaped(text, true); }

std::string EscapeNameWithin(const std::string& message, const std::string& name) {
  if (name.empty()) return message;
  const std::string escaped = EscapeControls(name);
  std::string out;
  size_t at = 0;
  for (size_t found; (found = message.find(name, at)) != std::string::npos; at = found + name.size())
    out += message.substr(at, found - at) + escaped;
  return out + message.substr(at);
}
