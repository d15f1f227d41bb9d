// The case mapping covers ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic (every
// letter the supported code pages hold), and for UTF-8 names also the Cyrillic
// supplement, Armenian, Latin Extended Additional (Vietnamese) and the fullwidth Latin
// letters of East Asian text. Dotless i upper-cases to I, as in Unicode.
#include "builder/zip/name_case.h"

#include "builder/base/utf8.h"

namespace {
// Latin Extended-A pairs its letters upper then lower, from an even or an odd code.
bool IsLowerOfPair(uint32_t code, bool upperIsEven) { return (code % 2 == 1) == upperIsEven; }

uint32_t LatinUpperCase(uint32_t code) {
  if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7)) return code - 0x20;
  if (code == 0xFF) return 0x178;
  if (code == 0xB5) return 0x39C;
  if (code == 0x131) return 'I';
  if (code == 0x17F) return 'S';
  if (code == 0x192) return 0x191;
  if (((code >= 0x100 && code <= 0x12F) || (code >= 0x132 && code <= 0x137) || (code >= 0x14A && code <= 0x177)) &&
      IsLowerOfPair(code, true))
    return code - 1;
  if (((code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E)) && IsLowerOfPair(code, false))
    return code - 1;
  return code;
}

uint32_t GreekOrCyrillicUpperCase(uint32_t code) {
  if ((code >= 0x3B1 && code <= 0x3C1) || (code >= 0x3C3 && code <= 0x3CB)) return code - 0x20;
  if (code == 0x3C2) return 0x3A3;  // final sigma
  if (code == 0x3AC) return 0x386;
  if (code >= 0x3AD && code <= 0x3AF) return code - 0x25;
  if (code == 0x3CC) return 0x38C;
  if (code == 0x3CD || code == 0x3CE) return code - 0x3F;
  if (code >= 0x430 && code <= 0x44F) return code - 0x20;
  if (code >= 0x450 && code <= 0x45F) return code - 0x50;
  if (((code >= 0x460 && code <= 0x481) || (code >= 0x48A && code <= 0x4BF) || (code >= 0x4D0 && code <= 0x52F)) &&
      IsLowerOfPair(code, true))
    return code - 1;
  if (code >= 0x4C1 && code <= 0x4CE && IsLowerOfPair(code, false)) return code - 1;
  if (code == 0x4CF) return 0x4C0;
  if (code >= 0x561 && code <= 0x586) return code - 0x30;  // Armenian
  return code;
}

uint32_t OtherUpperCase(uint32_t code) {
  if (((code >= 0x1E00 && code <= 0x1E95) || (code >= 0x1EA0 && code <= 0x1EFF)) && IsLowerOfPair(code, true))
    return code - 1;
  if (code == 0x1E9B) return 0x1E60;
  if (code >= 0xFF41 && code <= 0xFF5A) return code - 0x20;  // fullwidth a to z
  return code;
}
}  // namespace

uint32_t UpperCaseOf(uint32_t code) {
  if (code < 0x370) return LatinUpperCase(code);
  return code < 0x590 ? GreekOrCyrillicUpperCase(code) : OtherUpperCase(code);
}

std::string FoldedCase(const std::string& text) {
  std::string folded;
  for (size_t at = 0; at < text.size();) {
    uint32_t code;
    if (ReadCodePoint(text, &at, &code)) AppendCodePoint(UpperCaseOf(code), &folded);
    else folded += text[at++];
  }
  return folded;
}
