// Host character sets behind the Win32 calls: the ANSI code page the host plays, its
// lead bytes, and the conversions between code pages, UTF-8 and UTF-16, through the C
// library's iconv. Conversions never pick a look-alike (no best fit): a character the
// code page lacks becomes '?' and sets the used-default flag, as WC_NO_BEST_FIT_CHARS asks.
#include <errno.h>
#include <iconv.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <string>
#include <utility>

#include "platform/host/host_wide.h"
#include "platform/win32.h"

namespace {
UINT hostCodePage = 1252;
bool windows9x;

const char16_t kReplacement = 0xFFFD;

std::string IconvName(UINT codePage) { return codePage == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(codePage); }

// One converter per pair of character sets for the process's life, its state reset
// before each use: opening one loads the C library's conversion modules, which cost more
// than the conversions of a whole extraction. (iconv_t)-1 when the pair is unknown.
struct ConverterCache {
  std::map<std::pair<std::string, std::string>, iconv_t> open;
  ~ConverterCache() {
    for (auto& [pair, cd] : open)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

iconv_t Converter(const std::string& to, const std::string& from) {
  static ConverterCache converters;
  auto found = converters.open.find({to, from});
  if (found == converters.open.end())
    found = converters.open.emplace(std::make_pair(to, from), iconv_open(to.c_str(), from.c_str())).first;
  iconv_t cd = found->second;
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return cd;
}

bool IsWellFormedUtf8(const std::string& bytes) {
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  if (ascii) return true;
  iconv_t cd = Converter("UTF-16LE", "UTF-8");
  std::string in = bytes;
  std::u16string out(in.size() + 1, u'\0');
  char* inCursor = in.data();
  size_t inLeft = in.size();
  char* outCursor = reinterpret_cast<char*>(out.data());
  size_t outLeft = out.size() * 2;
  return iconv(cd, &inCursor, &inLeft, &outCursor, &outLeft) != static_cast<size_t>(-1);
}

// Bytes in a code page to UTF-16. A sequence the code page does not define fails when
// strict, else becomes U+FFFD.
bool Decode(UINT codePage, const std::string& bytes, bool strict, std::u16string* text) {
  iconv_t cd = Converter("UTF-16LE", IconvName(codePage));
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = bytes;
  char* inCursor = in.data();
  size_t inLeft = in.size();
  text->clear();
  bool ok = true;
  while (inLeft > 0) {
    char16_t piece[64];
    char* outCursor = reinterpret_cast<char*>(piece);
    size_t outLeft = sizeof piece;
    size_t result = iconv(cd, &inCursor, &inLeft, &outCursor, &outLeft);
    text->append(piece, static_cast<size_t>(outCursor - reinterpret_cast<char*>(piece)) / 2);
    if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
    if (strict) {
      ok = false;
      break;
    }
    text->push_back(kReplacement);
    ++inCursor;
    --inLeft;
  }
  return ok;
}

// UTF-16 to UTF-8 without iconv (every extracted name takes this way); an unpaired
// surrogate becomes U+FFFD and sets the used-default flag.
std::string EncodeUtf8(const std::u16string& text, BOOL* usedDefault) {
  std::string bytes;
  for (size_t at = 0; at < text.size(); ++at) {
    uint32_t c = text[at];
    if (c >= 0xD800 && c < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++at] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = kReplacement;
      if (usedDefault) *usedDefault = TRUE;
    }
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | c >> 6);
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | c >> 12);
      bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | c >> 18);
      bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

// UTF-16 to a code page, one character at a time; one the code page lacks is '?'.
std::string Encode(UINT codePage, const std::u16string& text, BOOL* usedDefault) {
  if (codePage == CP_UTF8) return EncodeUtf8(text, usedDefault);
  iconv_t cd = Converter(IconvName(codePage), "UTF-16LE");
  std::string bytes;
  for (size_t at = 0; at < text.size();) {
    size_t units = (text[at] >= 0xD800 && text[at] < 0xDC00 && at + 1 < text.size()) ? 2 : 1;
    std::u16string one = text.substr(at, units);
    char piece[16];
    char* inCursor = reinterpret_cast<char*>(one.data());
    size_t inLeft = units * 2;
    char* outCursor = piece;
    size_t outLeft = sizeof piece;
    if (iconv(cd, &inCursor, &inLeft, &outCursor, &outLeft) == static_cast<size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &outCursor, &outLeft) == static_cast<size_t>(-1)) {
      bytes += codePage == CP_UTF8 ? "\xEF\xBF\xBD" : "?";
      if (usedDefault) *usedDefault = TRUE;
    } else {
      bytes.append(piece, static_cast<size_t>(outCursor - piece));
    }
    at += units;
  }
  return bytes;
}

bool IsDbcsCodePage(UINT codePage) { return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950; }

bool IsLeadByte(unsigned char c) {
  if (!IsDbcsCodePage(hostCodePage)) return false;
  if (hostCodePage == 932) return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  return c >= 0x81 && c <= 0xFE;
}

// The result of a conversion as Windows returns it: the count written (the terminator
// included when the input was NUL-terminated), the count needed for a capacity of 0, or
// 0 when it does not fit.
template <typename Unit>
int Deliver(const std::basic_string<Unit>& result, Unit* out, int capacity) {
  int needed = static_cast<int>(result.size());
  if (capacity == 0) return needed;
  if (needed > capacity) return 0;
  memcpy(out, result.data(), result.size() * sizeof(Unit));
  return needed;
}
}  // namespace

void SetHostCodePage(UINT codePage) { hostCodePage = codePage; }
void SetHostWindows9x(bool on) { windows9x = on; }

UINT GetACP() { return hostCodePage; }

DWORD GetVersion() { return windows9x ? 0xC0000A04u : 0x0A280105u; }

LPSTR CharNextA(LPCSTR text) {
  if (!*text) return const_cast<LPSTR>(text);
  return const_cast<LPSTR>(text + (IsLeadByte(static_cast<unsigned char>(*text)) && text[1] ? 2 : 1));
}

std::string HostNameOfAnsi(LPCSTR path) {
  std::string bytes(path);
  if (IsWellFormedUtf8(bytes)) return bytes;
  std::u16string text;
  Decode(hostCodePage, bytes, false, &text);
  return Encode(CP_UTF8, text, nullptr);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int capacity) {
  std::string bytes = length < 0 ? std::string(text, strlen(text) + 1) : std::string(text, static_cast<size_t>(length));
  if (codePage == CP_ACP) codePage = IsWellFormedUtf8(bytes) ? CP_UTF8 : hostCodePage;
  std::u16string result;
  if (!Decode(codePage, bytes, (flags & MB_ERR_INVALID_CHARS) != 0, &result)) return 0;
  return Deliver(result, wide, capacity);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int length, LPSTR text, int capacity, LPCSTR,
                        BOOL* usedDefault) {
  size_t units = 0;
  if (length < 0) {
    while (wide[units]) ++units;
    ++units;
  } else {
    units = static_cast<size_t>(length);
  }
  if (usedDefault) *usedDefault = FALSE;
  std::string result = Encode(codePage == CP_ACP ? hostCodePage : codePage, std::u16string(wide, units), usedDefault);
  return Deliver(result, text, capacity);
}
