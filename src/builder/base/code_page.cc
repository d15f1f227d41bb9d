// UTF-8 to Windows code pages and any character set to UTF-8 through the C library's
// iconv, and code page 437 to UTF-8 through a table. A character the code page lacks is
// refused, never replaced: a changed name would land somewhere else.
#include "builder/base/code_page.h"

#include <errno.h>
#include <iconv.h>
#include <stdint.h>

#include <vector>

#include "builder/base/utf8.h"

namespace {
// The Windows ANSI code pages that are one byte per character and that iconv converts
// without composing characters (1255 and 1258 compose, so they are left out).
const int kCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1256, 1257};

// Code page 437, the DOS code page of the first IBM PCs, from 0x80 on: how DOS and
// Windows writers store names without the UTF-8 flag.
const uint16_t kCodePage437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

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
  uint32_t code;
  for (size_t at = 0; at < text.size();)
    if (!ReadCodePoint(text, &at, &code)) return false;
  return true;
}

std::string FromDosCodePage(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) AppendCodePoint(c < 0x80 ? c : kCodePage437[c - 0x80], &text);
  return text;
}

bool ConvertToCodePage(const std::string& utf8, int codePage, std::string* converted, std::string* error) {
  if (!IsSupportedCodePage(codePage)) {
    *error = "code page " + std::to_string(codePage) + " is not one of " + SupportedCodePages();
    return false;
  }
  if (!IsUtf8(utf8)) {
    *error = "it is not UTF-8";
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

bool IsKnownCharset(const std::string& charset) {
  // iconv takes "" for the locale's own set, and "//" for its conversion modes.
  if (charset.empty() || charset.find('/') != std::string::npos) return false;
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

bool ConvertFromCharset(const std::string& bytes, const std::string& charset, std::string* utf8) {
  if (!IsKnownCharset(charset)) return false;
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = bytes;
  char* inCursor = in.data();
  size_t inLeft = in.size();
  char chunk[256];
  utf8->clear();
  // Output is taken a chunk at a time: in some sets one byte stands for several characters.
  for (bool flushed = false; !flushed;) {
    char* outCursor = chunk;
    size_t outLeft = sizeof chunk;
    size_t result = inLeft ? iconv(cd, &inCursor, &inLeft, &outCursor, &outLeft)
                           : iconv(cd, nullptr, nullptr, &outCursor, &outLeft);
    int reason = errno;
    utf8->append(chunk, static_cast<size_t>(outCursor - chunk));
    if (result == static_cast<size_t>(-1) && reason != E2BIG) {
      iconv_close(cd);
      return false;
    }
    flushed = result != static_cast<size_t>(-1) && inLeft == 0 && outCursor == chunk;
  }
  iconv_close(cd);
  return true;
}
