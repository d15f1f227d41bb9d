// Command-line options. Keywords come from the message catalogue, so the catalogue
// decides their wording. A folder given with AUTO is used whole, as the caller meant it,
// or the start-up ends.
#include "startup/options.h"

#include "control/messages.h"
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
// The longest folder Windows takes without the long-path prefix.
const int kFolderLimit = 260;

bool StartsWith(const char* text, const char* keyword) {
  for (; *keyword; ++text, ++keyword)
    if (*text != *keyword) return false;
  return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The folder is taken whole or not at all: one cut to the buffer could name another
// folder ("...\application" cut to "...\app"), so a longer one ends the start-up.
void RefuseLongFolder(int length) {
  if (length > kFolderLimit) ShowFatal(MessageText(MsgBadCommandLineFolder));
}

// A relative folder is the caller's: it is joined to the current folder, which start-up
// makes the program's own only after this. "\x" keeps to the current drive.
void MakeFolderAbsolute() {
  if (!UnzipFolder[0] || UnzipFolder[1] == ':' || (IsSeparator(UnzipFolder[0]) && IsSeparator(UnzipFolder[1])))
    return;
  char full[kPathCapacity * 2];
  DWORD length = GetCurrentDirectoryA(kPathCapacity, full);
  if (length == 0 || length >= kPathCapacity) ShowFatal(MessageText(MsgBadCommandLineFolder));
  if (IsSeparator(UnzipFolder[0])) {
    if (full[1] != ':') return;
    full[2] = 0;
  } else if (!IsSeparator(full[length - 1])) {
    full[length] = '\\';
    full[length + 1] = 0;
  }
  lstrcatA(full, UnzipFolder);
  RefuseLongFolder(lstrlenA(full));
  lstrcpyA(UnzipFolder, full);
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
  int length = 0;
  while (folder[length] && !(quoted && folder[length] == '"')) ++length;
  RefuseLongFolder(length);
  lstrcpynA(UnzipFolder, folder, length + 1);
  MakeFolderAbsolute();
}
