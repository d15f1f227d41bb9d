// The run's own temporary folder. Its name is "tvx" and 16 hexadecimal digits from
// RtlGenRandom, and CreateDirectoryW never opens a folder that exists: a folder someone
// prepared under a name they guessed is never used, another name is drawn instead.
// Removal walks the tree by wide \\?\ paths and never descends into a reparse point.
#include "launch/temp_folder.h"

#include <ntsecapi.h>

#include "control/startup_state.h"

namespace {
const int kNameTries = 8;
const int kTreePathCapacity = 32768;  // the longest \\?\ path, in UTF-16 units

struct TempRunFolderRecord {
  WCHAR path[MAX_PATH + 8];  // \\?\ and the folder, "" until created; set once
};
TempRunFolderRecord TempRunFolder;

// Appends "tvx" and 16 random hexadecimal digits at name; false when the system gives no
// random bytes.
bool DrawName(WCHAR* name) {
  BYTE random[8];
  if (!RtlGenRandom(random, sizeof random)) return false;
  name[0] = 't';
  name[1] = 'v';
  name[2] = 'x';
  for (int i = 0; i < 16; ++i) {
    int nibble = (random[i / 2] >> (i % 2 ? 0 : 4)) & 15;
    name[3 + i] = static_cast<WCHAR>(nibble < 10 ? '0' + nibble : 'a' + nibble - 10);
  }
  name[19] = 0;
  return true;
}

// The folder as the ANSI functions take it: its short form when its long one has
// characters the code page lacks.
bool TakeAnsiFolder(const WCHAR* folder) {
  WCHAR shortForm[MAX_PATH];
  BOOL lossy = FALSE;
  int length = WideCharToMultiByte(CP_ACP, 0, folder, -1, UnzipFolder, kPathCapacity, nullptr, &lossy);
  if (length > 0 && !lossy) return true;
  DWORD shortLength = GetShortPathNameW(folder, shortForm, MAX_PATH);
  if (shortLength == 0 || shortLength >= MAX_PATH) return false;
  lossy = FALSE;
  length = WideCharToMultiByte(CP_ACP, 0, shortForm, -1, UnzipFolder, kPathCapacity, nullptr, &lossy);
  return length > 0 && !lossy;
}

// Removes what path (a \\?\ folder, in a buffer of kTreePathCapacity) holds, then the
// folder itself. The path is extended and cut back at its end for each entry.
void RemoveTree(WCHAR* path, int length) {
  if (length + 2 + MAX_PATH >= kTreePathCapacity) return;
  path[length] = '\\';
  path[length + 1] = '*';
  path[length + 2] = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path, &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const WCHAR* name = found.cFileName;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      int nameLength = lstrlenW(name);
      lstrcpynW(path + length + 1, name, kTreePathCapacity - length - 1);
      DWORD attributes = found.dwFileAttributes;
      if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
      // A link or junction goes as it is: RemoveDirectoryW on a directory link removes
      // the link, DeleteFileW a file link, and neither touches what it points to.
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileW(path);
      else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        RemoveDirectoryW(path);
      else
        RemoveTree(path, length + 1 + nameLength);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  path[length] = 0;
  RemoveDirectoryW(path);
}
}  // namespace

bool CreateTempRunFolder() {
  WCHAR* path = TempRunFolder.path;
  lstrcpynW(path, L"\\\\?\\", 5);
  const int prefix = 4;
  DWORD length = GetTempPathW(MAX_PATH - 20, path + prefix);
  if (length == 0 || length >= MAX_PATH - 20) return false;
  WCHAR* name = path + prefix + length;
  if (name[-1] != '\\') *name++ = '\\';
  for (int i = 0; i < kNameTries; ++i) {
    if (!DrawName(name)) break;
    if (CreateDirectoryW(path, nullptr)) {
      if (TakeAnsiFolder(path + prefix)) return true;
      RemoveDirectoryW(path);
      break;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  path[0] = 0;
  return false;
}

void RemoveTempRunFolder() {
  if (!TempRunFolder.path[0]) return;
  WCHAR* path = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, kTreePathCapacity * sizeof(WCHAR)));
  if (!path) return;
  lstrcpynW(path, TempRunFolder.path, MAX_PATH + 8);
  RemoveTree(path, lstrlenW(path));
  LocalFree(path);
  TempRunFolder.path[0] = 0;
}
