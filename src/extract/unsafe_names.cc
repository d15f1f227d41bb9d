// Unsafe entry names. Both separators count, since the stub turns '/' into '\'. Windows
// refuses some characters in names, opens a device for a reserved name in any folder, with
// any extension, in any case, and drops dots and blanks at the end of a name: such names
// are refused, not written. A trail byte of the ANSI code page is never taken for a rule.
#include "extract/unsafe_names.h"

namespace {
// Windows' reserved device names; COM and LPT take a digit 1 to 9, or a superscript 1 to 3.
const char* const kDeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
const char* const kNumberedDevices[] = {"COM", "LPT"};
// UTF-8 of the superscript digits that Windows also takes as device numbers: U+00B9, U+00B2, U+00B3.
const char* const kSuperscriptDigits[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the component [start, end) is word, in any case.
bool IsWord(const char* start, const char* end, const char* word) {
  for (; *word; ++start, ++word)
    if (start == end || Upper(*start) != *word) return false;
  return start == end;
}

// A reserved name alone or before an extension, blanks before the extension ignored as
// Windows ignores them: "nul", "CON.txt", "com1.tar.gz", "aux  .c", "CONOUT$".
bool IsDeviceName(const char* start, const char* end) {
  const char* stem = start;
  while (stem < end && *stem != '.') ++stem;
  while (stem > start && stem[-1] == ' ') --stem;
  for (const char* name : kDeviceNames)
    if (IsWord(start, stem, name)) return true;
  for (const char* name : kNumberedDevices) {
    if (stem - start < 4 || !IsWord(start, start + 3, name)) continue;
    if (stem - start == 4 && start[3] >= '1' && start[3] <= '9') return true;
    for (const char* digit : kSuperscriptDigits)
      if (stem - start == 5 && start[3] == digit[0] && start[4] == digit[1]) return true;
  }
  return false;
}

// What is wrong with the character at c, or null.
const char* CharacterReason(char c) {
  if (c == ':') return "a drive or a colon";
  if (static_cast<unsigned char>(c) < 0x20) return "a control character";
  for (const char* forbidden = "<>\"|?*"; *forbidden; ++forbidden)
    if (c == *forbidden) return "a character Windows does not allow in names";
  return nullptr;
}

// What is wrong with the non-empty component [start, end), or null.
const char* ComponentReason(const char* start, const char* end) {
  if (end - start == 2 && start[0] == '.' && start[1] == '.') return "a \"..\" component";
  if (end - start == 1 && start[0] == '.') return nullptr;
  if (IsDeviceName(start, end)) return "a device name";
  if (end[-1] == '.' || end[-1] == ' ') return "a name ending in a dot or a blank";
  return nullptr;
}
}  // namespace

const char* UnsafeNameReason(const char* name, bool inAnsiCodePage) {
  // An empty name would stand for the unzip folder itself, and its output path, ending
  // with a separator, would be taken apart as a folder entry's name.
  if (!name[0]) return "an empty name";
  if (IsSeparator(name[0]) && IsSeparator(name[1])) return "an absolute or network path";
  for (const char* start = name; *start;) {
    const char* end = start;
    while (*end && !IsSeparator(*end)) {
      if (const char* reason = CharacterReason(*end)) return reason;
      end = inAnsiCodePage ? CharNextA(end) : end + 1;
    }
    // One separator may lead the name and one may end a folder's name; two in a row
    // leave a component empty, which Windows would drop.
    if (start == end && start != name) return "an empty component";
    if (start != end)
      if (const char* reason = ComponentReason(start, end)) return reason;
    start = *end ? end + 1 : end;
  }
  return nullptr;
}
