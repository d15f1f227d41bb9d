// UTF-8 names to UTF-16 for the wide file functions, and to ANSI for messages and for
// Windows 9x. Format note: "\\?\" hands a path to the file system untouched, so it must
// be absolute, in backslashes and without "." or ".." components: GetFullPathNameW makes
// it so first. A share's path takes "\\?\UNC\server\share\...".
#include "extract/wide_names.h"

#include <string.h>

#include "control/messages.h"
#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "format/zip_format.h"
#include "image/message_catalog.h"

namespace {
const DWORD kWindows9x = 0x80000000;
// Room for a full path: the current folder and an output path of up to 461 characters.
const int kWideCapacity = 1024;
const int kPrefixRoom = 8;
// The plain form serves paths below CreateDirectoryW's limit, which also leaves room for
// the temporary name written beside an entry's file.
const DWORD kLongestPlainPath = MAX_PATH - 12;

// Work buffers: one conversion's UTF-16 text, and the wide forms of a call's one or two
// paths, each with room in front for the long-path prefix.
WCHAR Scratch[kWideCapacity];
WCHAR PathSlots[2][kWideCapacity];

// Text from one code page to another through UTF-16, into a buffer of kOutputPathCapacity
// bytes (which may be the text's own); 0 when the first conversion fails.
int Recode(UINT from, DWORD fromFlags, const char* text, UINT to, DWORD toFlags, char* out, BOOL* lossy) {
  if (!MultiByteToWideChar(from, fromFlags, text, -1, Scratch, kWideCapacity)) return 0;
  return WideCharToMultiByte(to, toFlags, Scratch, -1, out, kOutputPathCapacity, nullptr, lossy);
}

// The wide form of a UTF-8 path, in the slot: as it is while its full form is short
// enough for the plain form, else the full form behind the long-path prefix.
const WCHAR* WidePath(const char* path, WCHAR* slot) {
  WCHAR* plain = slot + kPrefixRoom;
  MultiByteToWideChar(CP_UTF8, 0, path, -1, plain, kWideCapacity - kPrefixRoom);
  DWORD length = GetFullPathNameW(plain, kWideCapacity, Scratch, nullptr);
  if (length < kLongestPlainPath || length >= kWideCapacity - kPrefixRoom) return plain;
  memcpy(plain, Scratch, (length + 1) * sizeof(WCHAR));
  // "\\?\" in front, or "\\?\UNC" in place of the first backslash of a share's path.
  WCHAR* full = plain - 4;
  if (plain[0] == '\\' && plain[1] == '\\') {
    full -= 2;
    full[4] = 'U';
    full[5] = 'N';
    full[6] = 'C';
  }
  full[0] = full[1] = full[3] = '\\';
  full[2] = '?';
  return full;
}
}  // namespace

void TakeEntryNameForm(uint16_t entryFlags) {
  CurrentEntry.nameUtf8 = (entryFlags & kFlagUtf8) != 0;
  if (!CurrentEntry.nameUtf8) return;
  // The name's ANSI form: for messages, or on 9x in place of the name.
  bool windows9x = (GetVersion() & kWindows9x) != 0;
  BOOL lossy = FALSE;
  if (!Recode(CP_UTF8, MB_ERR_INVALID_CHARS, CurrentEntry.name, CP_ACP, windows9x ? WC_NO_BEST_FIT_CHARS : 0,
              windows9x ? CurrentEntry.name : CurrentEntry.displayName, &lossy))
    ShowFatal(MessageText(MsgDamaged));
  if (!windows9x) return;
  CurrentEntry.nameUtf8 = false;
  if (!lossy) return;
  // The name as far as the code page holds it, '?' for the rest.
  wsprintfA(MessageBuffer, MessageText(MsgCannotCreateFile), CurrentEntry.name);
  ShowFatal(MessageBuffer);
}

void CopyUnzipFolderUtf8(char* path) { Recode(CP_ACP, 0, UnzipFolder, CP_UTF8, 0, path, nullptr); }

void SetDisplayName(const char* path) {
  if (CurrentEntry.nameUtf8)
    Recode(CP_UTF8, 0, path, CP_ACP, 0, CurrentEntry.displayName, nullptr);
  else
    lstrcpynA(CurrentEntry.displayName, path, kOutputPathCapacity);
}

DWORD GetWideAttributes(const char* path) { return GetFileAttributesW(WidePath(path, PathSlots[0])); }

BOOL MakeWideFolder(const char* path) { return CreateDirectoryW(WidePath(path, PathSlots[0]), nullptr); }

HANDLE CreateWideFile(const char* path) {
  return CreateFileW(WidePath(path, PathSlots[0]), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

BOOL ReplaceWithWideFile(const char* from, const char* to) {
  return MoveFileExW(WidePath(from, PathSlots[0]), WidePath(to, PathSlots[1]), MOVEFILE_REPLACE_EXISTING);
}

BOOL DeleteWideFile(const char* path) { return DeleteFileW(WidePath(path, PathSlots[0])); }
