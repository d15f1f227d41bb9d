// Every character upper-cases by its simple Unicode mapping, one character to one, from
// the table generated out of the Unicode Character Database. Windows keeps case apart
// beyond the 16-bit range; folding there too can only refuse names, never let two meet.
#include "builder/zip/name_case.h"

#include <algorithm>

#include "builder/zip/case_table.h"
#include "builder/base/utf8.h"

uint32_t UpperCaseOf(uint32_t code) {
  const CasePair* end = kUpperCasePairs + kUpperCasePairCount;
  const CasePair* found =
      std::lower_bound(kUpperCasePairs, end, code, [](const CasePair& pair, uint32_t c) { return pair.code < c; });
  return found != end && found->code == code ? found->upper : code;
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
