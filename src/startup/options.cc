// Command-line options. Keywords come from the message catalogue, so the catalogue
// decides their wording.
#include "startup/options.h"

#include "control/startup_state.h"
#include "image/message_catalog.h"
#include "platform/win32.h"

bool HasInfoOption(const char* tail) {
  static const char kInfo[] = "-info";
  for (const char* p = tail; *p; ++p) {
    int i = 0;
    while (i < 5 && p[i] == kInfo[i]) ++i;
    if (i == 5) return true;
  }
  return false;
}

namespace {
bool StartsWith(const char* text, const char* keyword) {
  for (; *keyword; ++text, ++keyword)
    if (*text != *keyword) return false;
  return true;
}
}  // namespace

void ParseAutoOption(char* tail) {
  char* word = tail;
  while (*word && *word != '-' && *word != '/') ++word;
  if (!*word) return;
  ++word;
  const char* autoWord = MessageText(MsgAutoKeyword);
  const char* noAutoWord = MessageText(MsgNoAutoKeyword);
  if (lstrlenA(word) < lstrlenA(autoWord)) return;

  // Format note: clearing bit 0x20 upper-cases letters, and changes digits and most
  // punctuation too; a folder written right after the keyword is changed with it.
  for (char* p = word; *p && *p != ' '; ++p) *p = static_cast<char>(*p & ~0x20);

  if (StartsWith(word, noAutoWord)) {
    Unattended = false;
    return;
  }
  if (!StartsWith(word, autoWord)) return;
  Unattended = true;

  char* folder = word + lstrlenA(autoWord);
  while (*folder == ' ') ++folder;
  if (!*folder) return;
  bool quoted = *folder == '"';
  if (quoted) ++folder;
  // A folder that does not fit is cut at the buffer's end rather than overrunning it.
  lstrcpynA(UnzipFolder, folder, kPathCapacity);
  if (quoted)
    for (char* p = UnzipFolder; *p; ++p)
      if (*p == '"') {
        *p = 0;
        break;
      }
}
