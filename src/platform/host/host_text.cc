// Host versions of the Win32 string calls, including a wsprintfA that keeps the Windows
// rules: integers are 32 bits with or without "l", output stops at 1024 characters.
#include <stdarg.h>
#include <string.h>
#include <strings.h>

#include "platform/win32.h"

int lstrlenA(LPCSTR text) { return text ? static_cast<int>(strlen(text)) : 0; }

LPSTR lstrcpyA(LPSTR to, LPCSTR from) { return strcpy(to, from); }

// Copies at most capacity - 1 characters and always ends the copy with a terminator; for example
// capacity 4 with "hello" gives "hel". A capacity of zero or less leaves `to` untouched.
LPSTR lstrcpynA(LPSTR to, LPCSTR from, int capacity) {
  if (capacity <= 0) return to;
  int i = 0;
  for (; i < capacity - 1 && from[i]; ++i) to[i] = from[i];
  to[i] = 0;
  return to;
}

LPSTR lstrcatA(LPSTR to, LPCSTR from) { return strcat(to, from); }

int lstrcmpA(LPCSTR a, LPCSTR b) { return strcmp(a, b); }
int lstrcmpiA(LPCSTR a, LPCSTR b) { return strcasecmp(a, b); }

namespace {
const int kLargestOutput = 1024;

// Collects the formatted characters: Put drops every character after the first 1024, and count
// stops at 1024, so the caller's buffer must hold 1025 bytes for the terminator.
struct Output {
  char* text;
  int count;
  void Put(char c) {
    if (count < kLargestOutput) text[count++] = c;
  }
};

// Right-aligned fields are padded before the digits with `pad`; left-aligned ones are padded after
// them, always with spaces. For example width 5 with "42" and pad '0' gives "00042".
void PutField(Output* out, const char* digits, int length, int width, bool left, char pad) {
  if (!left)
    for (int i = length; i < width; ++i) out->Put(pad);
  for (int i = 0; i < length; ++i) out->Put(digits[i]);
  if (left)
    for (int i = length; i < width; ++i) out->Put(' ');
}
}  // namespace

int wsprintfA(LPSTR text, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  Output out{text, 0};
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    ++p;
    bool left = false;
    char pad = ' ';
    // '#' is accepted but has no effect; '-' makes any '0' padding irrelevant, because
    // left-aligned fields pad with spaces.
    for (; *p == '-' || *p == '0' || *p == '#'; ++p) {
      if (*p == '-') left = true;
      if (*p == '0') pad = '0';
    }
    int width = 0;
    for (; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
    int precision = -1;
    if (*p == '.') {
      precision = 0;
      for (++p; *p >= '0' && *p <= '9'; ++p) precision = precision * 10 + (*p - '0');
    }
    // One 'l' or 'h' is skipped, so %ld, %hd and %d all read a 32-bit value.
    if (*p == 'l' || *p == 'h') ++p;
    // The digits are written backwards from the end of this buffer. Sixteen bytes hold the longest
    // result: ten decimal digits and a sign, or eight hex digits.
    char digits[16];
    int length = 0;
    switch (*p) {
      case 'd':
      case 'i': {
        int32_t value = va_arg(args, int32_t);
        // Negating as unsigned also covers the lowest value: -2147483648 gives 2147483648u.
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : value;
        // The do-while writes "0" for zero.
        do digits[15 - length++] = static_cast<char>('0' + magnitude % 10);
        while (magnitude /= 10);
        if (value < 0) digits[15 - length++] = '-';
        PutField(&out, digits + 16 - length, length, width, left, pad);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint32_t value = va_arg(args, uint32_t);
        uint32_t base = *p == 'u' ? 10 : 16;
        // For example 255 gives "FF" with %X and "ff" with %x.
        const char* symbols = *p == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        do digits[15 - length++] = symbols[value % base];
        while (value /= base);
        PutField(&out, digits + 16 - length, length, width, left, pad);
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        // %c ignores the '0' flag and pads with spaces.
        PutField(&out, &c, 1, width, left, ' ');
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        if (!s) s = "(null)";
        int n = static_cast<int>(strlen(s));
        // Precision only shortens strings; for example %.3s of "abcdef" gives "abc".
        if (precision >= 0 && n > precision) n = precision;
        PutField(&out, s, n, width, left, ' ');
        break;
      }
      // The format ended right after '%'. Stepping back lets the loop's ++p land on the terminator
      // and end the loop.
      case 0:
        --p;
        break;
      // Any other conversion character, "%%" included, is written as itself.
      default:
        out.Put(*p);
    }
  }
  va_end(args);
  text[out.count] = 0;
  // The count excludes the terminator.
  return out.count;
}

// The stored texts are plain ASCII, where the OEM and ANSI character sets agree; the host
// has neither, so the conversion copies.
BOOL OemToCharBuffA(LPCSTR from, LPSTR to, DWORD length) {
  // memmove allows the two buffers to overlap.
  if (from != to) memmove(to, from, length);
  return TRUE;
}
