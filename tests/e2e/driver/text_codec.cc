// Text conversions of the Wine driver: UTF-8 <-> UTF-16 and the C-style quoting used for
// every string in a transcript or in a scenario argument.
#include "text_codec.h"

#include <windows.h>

#include <cstdio>

// Measures the UTF-16 length with a null buffer first, then converts into a string of exactly that
// size. Empty input returns at once, since a zero-length call would report failure.
std::wstring ConvertToWide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                 nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
  return wide;
}

// Same two-call pattern as ConvertToWide: size with a null buffer, then fill.
std::string ConvertToUtf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                 nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], size,
                      nullptr, nullptr);
  return utf8;
}

// Works byte by byte, so bytes from 0x80 up pass through unchanged and UTF-8 sequences stay
// readable; only ASCII controls, backslash and quote are escaped.
std::string QuoteText(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        // Other controls and DEL become \xNN in lower case, e.g. byte 0x01 gives \x01 and 0x7f
        // gives \x7f.
        if (c < 0x20 || c == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

namespace {

int ReadHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Reads the bytes between the outer quotes; *text is written only on success, so a failure leaves
// it untouched.
bool UnquoteText(const std::string& quoted, std::string* text) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
  std::string out;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    // An escape must end before the closing quote, so a string ending in a lone backslash fails
    // rather than reading that quote as \".
    if (++i + 1 >= quoted.size()) return false;
    switch (quoted[i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'x': {
        // \x needs two digits before the closing quote: for "\x4" (size 5), i is 2 at x and 2 + 2
        // >= 4 fails.
        if (i + 2 >= quoted.size() - 1) return false;
        int high = ReadHexDigit(quoted[i + 1]);
        int low = ReadHexDigit(quoted[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  *text = out;
  return true;
}
