// UTF-8 to Windows code pages through the C library's iconv. A character the code page
// lacks is refused, never replaced: a changed name would land somewhere else.
#include "builder/code_page.h"

#include <errno.h>
#include <iconv.h>
#include <stdint.h>

#include <vector>

namespace {
// The Windows ANSI code pages that are one byte per character and that iconv converts
// without composing characters (1255 and 1258 compose, so they are left out).
const int kCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1256, 1257};

// The UTF-8 sequence starting at `at`, for a message.
std::string CharacterAt(const std::string& text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return text.substr(at, end - at);
}
}  // namespace

bool IsSupportedCodePage(int codePage) {
  for (int supported : kCodePages)
    if (supported == codePage) return true;
  return false;
}

std::string SupportedCodePages() {
  std::string list;
  for (int codePage : kCodePages) list += (list.empty() ? "" : ", ") + std::to_string(codePage);
  return list;
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

bool ConvertToCodePage(const std::string& utf8, int codePage, std::string* converted, std::string* error) {
  if (!IsSupportedCodePage(codePage)) {
    *error = "code page " + std::to_string(codePage) + " is not one of " + SupportedCodePages();
    return false;
  }
  if (!IsUtf8(utf8)) {
    *error = "the name is not UTF-8";
    return false;
  }
  if (IsAscii(utf8)) {
    *converted = utf8;
    return true;
  }
  iconv_t cd = iconv_open(("CP" + std::to_string(codePage)).c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = "the C library cannot convert to code page " + std::to_string(codePage);
    return false;
  }
  std::string in = utf8;
  std::vector<char> out(in.size() + 1);
  char* inCursor = in.data();
  size_t inLeft = in.size();
  char* outCursor = out.data();
  size_t outLeft = out.size();
  // A single-byte code page never needs more bytes than UTF-8 does.
  size_t result = iconv(cd, &inCursor, &inLeft, &outCursor, &outLeft);
  bool done = result == 0 && iconv(cd, nullptr, nullptr, &outCursor, &outLeft) == 0;
  int reason = errno;
  iconv_close(cd);
  if (!done) {
    if (result == static_cast<size_t>(-1) && reason == EILSEQ)
      *error = "\"" + CharacterAt(in, static_cast<size_t>(inCursor - in.data())) + "\" has no character in code page " +
               std::to_string(codePage);
    else
      *error = "the conversion to code page " + std::to_string(codePage) + " failed";
    return false;
  }
  converted->assign(out.data(), static_cast<size_t>(outCursor - out.data()));
  return true;
}
