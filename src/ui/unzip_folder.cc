// Finding the default unzip folder and browsing for one. Values that do not fit their
// buffers are treated as not found: the platform then reports the size it would need and
// leaves the buffer's content undefined.
#include "ui/unzip_folder.h"

#include <shlobj.h>

#include "control/shell_module.h"
#include "control/startup_state.h"
#include "extract/output_paths.h"
#include "image/message_catalog.h"
#include "ui/ui_state.h"

namespace {
const DWORD kEnvironmentRead = 261;   // a value of at most 260 characters
const UINT kWindowsFolderRead = 250;  // leaves room for "\TEMP" in the buffer
const UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;

typedef HRESULT(WINAPI* GetMallocProc)(IMalloc**);
typedef LPITEMIDLIST(WINAPI* BrowseForFolderProc)(LPBROWSEINFOA);
typedef BOOL(WINAPI* GetPathFromIdListProc)(LPCITEMIDLIST, LPSTR);

// Through a plain function pointer: the entries' real types are not FARPROC's.
template <typename Proc>
Proc EntryPoint(FARPROC address) {
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(address));
}

// %NAME% in the folder becomes the variable's value on this machine (%ProgramFiles%,
// %LOCALAPPDATA%); a name that is not set stays as written. A result too long for the
// buffer leaves the folder as it was.
void ExpandFolderVariables() {
  char expanded[kPathCapacity];
  DWORD length = ExpandEnvironmentStringsA(UnzipFolder, expanded, kPathCapacity - 3);
  if (length != 0 && length <= kPathCapacity - 3) lstrcpynA(UnzipFolder, expanded, kPathCapacity);
}

bool TryEnvFolder(const char* name, char* buffer) {
  DWORD length = GetEnvironmentVariableA(name, buffer, kEnvironmentRead);
  return length != 0 && length < kEnvironmentRead && buffer[0] && !HasUnsupportedChars(buffer);
}

bool EnsureTempSubfolder(char* buffer) {
  AppendSeparator(buffer);
  int length = lstrlenA(buffer);
  lstrcpynA(buffer + length, MessageText(MsgTempName), kPathCapacity - length);
  bool isFolder = false;
  if (!PathExists(buffer, &isFolder)) return MakeFolder(buffer);
  return isFolder;
}

bool TryWindowsTemp(char* buffer) {
  UINT length = GetWindowsDirectoryA(buffer, kWindowsFolderRead);
  if (length == 0 || length >= kWindowsFolderRead) return false;
  return EnsureTempSubfolder(buffer) && !HasUnsupportedChars(buffer);
}
}  // namespace

void CompleteUnzipFolder() {
  ExpandFolderVariables();
  if (!UnzipFolder[0])
    FindTempFolder(UnzipFolder);
  else if (lstrcmpiA(UnzipFolder, ".") == 0)
    GetCurrentFolder(UnzipFolder, kPathCapacity - 3);  // 260 characters and the terminator
}

bool FindTempFolder(char* target) {
  char buffer[kPathCapacity];
  if (!TryEnvFolder("TMP", buffer) && !TryEnvFolder("TEMP", buffer) && !TryWindowsTemp(buffer)) return false;
  TrimTrailingSeparator(buffer);
  lstrcpynA(target, buffer, kPathCapacity);
  return true;
}

bool HasUnsupportedChars(const char* path) {
  if (!path) return false;
  for (const char* p = path; *p;) {
    const char* next = CharNextA(p);
    if (next <= p) break;
    if (next - p > 1) {
      for (const char* byte = p; byte < p + 2; ++byte)
        if (*byte == '/' || *byte == '\\') return true;
    }
    p = next;
  }
  return false;
}

void BrowseForFolder(HWND dialog) {
  GetMallocProc getMalloc = EntryPoint<GetMallocProc>(ShellModule.getMalloc);
  BrowseForFolderProc browse = EntryPoint<BrowseForFolderProc>(ShellModule.browseForFolder);
  GetPathFromIdListProc getPath = EntryPoint<GetPathFromIdListProc>(ShellModule.getPathFromIdList);
  if (!getMalloc || !browse || !getPath) return;
  IMalloc* allocator = nullptr;
  if (getMalloc(&allocator) != 0 || !allocator) return;

  char displayName[kPathCapacity];
  BROWSEINFOA info = {};
  info.hwndOwner = dialog;
  info.pszDisplayName = displayName;
  info.lpszTitle = MessageText(MsgBrowseTitle);
  info.ulFlags = kBrowseFlags;
  LPITEMIDLIST chosen = browse(&info);
  if (chosen) {
    if (getPath(chosen, UnzipFolder)) SetDlgItemTextA(dialog, IDC_FOLDER, UnzipFolder);
    allocator->Free(chosen);
  }
  allocator->Release();
}
