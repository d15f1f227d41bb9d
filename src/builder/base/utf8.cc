// The UTF-8 reader checks every byte of a sequence; the writer trusts its caller.
#include "builder/base/utf8.h"

// Reads one character at *at and moves *at past it only on success. It is false at the end of the
// text, on a bad lead or continuation byte, a cut-off sequence, an overlong form, a surrogate, or
// a value above U+10FFFF.
bool ReadCodePoint(const std::string& text, size_t* at, uint32_t* code) {
  size_t i = *at;
  if (i >= text.size()) return false;
  unsigned char c = static_cast<unsigned char>(text[i]);
  // The lead byte's top bits give the length: 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx
  // gives 4; a continuation byte, or 0xF8 and up, gives 0.
  size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return false;
  // 0x7F >> length keeps only the lead byte's value bits; for length 3 that is 0x0F.
  uint32_t value = length == 1 ? c : c & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3F);
  }
  static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms fail here: C0 80 decodes to 0, which is below kSmallest[2] = 0x80.
  if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return false;
  *code = value;
  *at = i + length;
  return true;
}

// Takes any code point up to U+10FFFF without checking it.
void AppendCodePoint(uint32_t code, std::string* text) {
  if (code < 0x80) {
    *text += static_cast<char>(code);
  } else if (code < 0x800) {
    *text += static_cast<char>(0xC0 | code >> 6);
    *text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *text += static_cast<char>(0xE0 | code >> 12);
    *text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *text += static_cast<char>(0xF0 | code >> 18);
    *text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    *text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// On malformed UTF-8 it returns false, leaving in *out what was converted before that point.
bool Utf8ToUtf16(const std::string& text, std::u16string* out) {
  out->clear();
  for (size_t at = 0; at < text.size();) {
    uint32_t code = 0;
    if (!ReadCodePoint(text, &at, &code)) return false;
    if (code < 0x10000) {
      out->push_back(static_cast<char16_t>(code));
    } else {
      // For U+1F600, 0x1F600 - 0x10000 = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and
      // the low unit is 0xDC00 + 0x200 = 0xDE00.
      out->push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
  }
  return true;
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    // A high surrogate followed by a low one becomes one code point; any other surrogate becomes
    // U+FFFD.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (code >= 0xD800 && code < 0xE000)
      code = 0xFFFD;  // a lone surrogate
    AppendCodePoint(code, &out);
  }
  return out;
}
