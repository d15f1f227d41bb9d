// Unsafe entry names. Both separators count, since the stub turns '/' into '\'. Windows
// opens a device for a reserved name in any folder, with any extension, in any case, and
// drops dots and blanks at the end of a name: such names are refused, not written.
#include "extract/unsafe_names.h"

namespace {
// Windows' reserved device names; COM and LPT take a digit 1 to 9.
const char* const kDeviceNames[] = {"CON", "PRN", "AUX", "NUL"};
const char* const kNumberedDevices[] = {"COM", "LPT"};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the component [start, end) begins with word, in any case.
bool StartsWithWord(const char* start, const char* end, const char* word) {
  for (; *word; ++start, ++word)
    if (start == end || Upper(*start) != *word) return false;
  return true;
}

// A reserved name alone or before an extension: "nul", "CON.txt", "com1.tar.gz".
bool IsDeviceName(const char* start, const char* end) {
  const char* stem = start;
  while (stem < end && *stem != '.') ++stem;
  for (const char* name : kDeviceNames)
    if (stem - start == 3 && StartsWithWord(start, stem, name)) return true;
  for (const char* name : kNumberedDevices)
    if (stem - start == 4 && StartsWithWord(start, stem, name) && start[3] >= '1' && start[3] <= '9') return true;
  return false;
}

// What is wrong with the component [start, end), or null.
const char* ComponentReason(const char* start, const char* end) {
  if (start == end) return nullptr;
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
  for (const char* p = name; *p; ++p)
    if (*p == ':') return "a drive or a colon";
  for (const char* start = name; *start;) {
    const char* end = start;
    while (*end && !IsSeparator(*end)) end = inAnsiCodePage ? CharNextA(end) : end + 1;
    if (const char* reason = ComponentReason(start, end)) return reason;
    start = *end ? end + 1 : end;
  }
  return nullptr;
}
