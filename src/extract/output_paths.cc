// Output paths, folders and the overwrite question. Every copy into a path buffer is
// bounded by its capacity. An entry's paths go to the ANSI file functions byte for byte,
// or, for a UTF-8 name, to the wide ones (wide_names.h), which take paths of any length.
#include "extract/output_paths.h"

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/run_log.h"
#include "control/startup_state.h"
#include "control/switches.h"
#include "extract/entry_output.h"
#include "extract/extract_state.h"
#include "extract/folder_cache.h"
#include "extract/wide_names.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

void CopyBounded(char* to, const char* from, int capacity) { lstrcpynA(to, from, capacity); }

void AppendBounded(char* to, const char* from, int capacity) {
  int length = lstrlenA(to);
  if (length < capacity - 1) lstrcpynA(to + length, from, capacity - length);
}

// An entry's paths are in the form of its name: UTF-8 bytes, or ANSI characters of one or
// (in a DBCS code page) two bytes.
char* NextChar(char* p, bool utf8) { return utf8 ? p + 1 : CharNextA(p); }

static_assert(kPathWorkSize == kOutputPathCapacity, "the unzip folder in UTF-8 fills a path buffer at most");

void CopyUnzipFolder(char* path) {
  if (EntryNameUtf8)
    CopyUnzipFolderUtf8(path);
  else
    CopyBounded(path, UnzipFolder, kPathWorkSize);
}

bool EntryPathExists(const char* path) {
  return EntryNameUtf8 ? GetWideAttributes(path) != INVALID_FILE_ATTRIBUTES : PathExists(path);
}

bool MakeEntryFolder(const char* path) { return EntryNameUtf8 ? MakeWideFolder(path) != FALSE : MakeFolder(path); }
}  // namespace

// Taken forward a character at a time, so that a DBCS trail byte is never a separator.
char* FileNamePart(char* path, bool utf8) {
  char* name = path;
  for (char* p = path; *p; p = NextChar(p, utf8))
    if (p > path && IsSeparator(*p)) name = p + 1;
  return name;
}

const char* FileNamePart(const char* path) { return FileNamePart(const_cast<char*>(path)); }

void AppendSeparator(char* path) {
  int length = lstrlenA(path);
  if (length == 0 || !IsSeparator(path[length - 1])) {
    path[length] = '\\';
    path[length + 1] = 0;
  }
}

void TrimTrailingSeparator(char* path) {
  int length = lstrlenA(path);
  if (length > 2 && path[length - 1] == '\\' && path[length - 2] != '\\' && path[length - 2] != ':')
    path[length - 1] = 0;
}

bool PathExists(const char* path, bool* isFolder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  if (isFolder && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) *isFolder = true;
  FindClose(search);
  return true;
}

bool MakeFolder(const char* path) { return CreateDirectoryA(path, nullptr) != FALSE; }

bool IsValidDrive(const char* path) {
  char root[4] = {path[0], ':', '\\', 0};
  return GetDriveTypeA(root) > DRIVE_NO_ROOT_DIR;
}

char* GetCurrentFolder(char* buffer, DWORD size) {
  GetCurrentDirectoryA(size, buffer);
  return buffer;
}

void BuildOutputPath() {
  const char* name = EntryName;
  // A name with a leading separator would name the root of the current drive; without an
  // unzip folder it is kept below the current directory all the same.
  if (IsSeparator(name[0])) ++name;
  char path[kPathWorkSize];
  path[0] = 0;
  if (UnzipFolder[0]) {
    CopyUnzipFolder(path);
    AppendSeparator(path);
  }
  AppendBounded(path, name, kPathWorkSize);
  CopyBounded(EntryName, path, kOutputPathCapacity);
  for (char* p = EntryName; *p; ++p)
    if (*p == '/') *p = '\\';
}

void CreateParentFolders() {
  char path[kPathWorkSize];
  int nameLength = lstrlenA(EntryName);
  if (nameLength > 0 && IsSeparator(EntryName[nameLength - 1])) {
    CopyUnzipFolder(path);
    int folderLength = lstrlenA(path);
    if (folderLength > 0 && !IsSeparator(path[folderLength - 1])) AppendBounded(path, "\\", kPathWorkSize);
    // As for file entries, one leading separator is dropped, so that a folder entry stored
    // as "/docs/" is made below the unzip folder (and below the current folder when that
    // is empty), never at the root of a drive.
    AppendBounded(path, IsSeparator(EntryName[0]) ? EntryName + 1 : EntryName, kPathWorkSize);
  } else {
    CopyBounded(path, EntryName, kPathWorkSize);
  }

  if (path[0] && path[1] == ':' && !IsValidDrive(path)) {
    path[1] = 0;
    wsprintfA(MessageBuffer, MessageText(MsgInvalidDrive), path);
    ShowFatal(MessageBuffer);
  }

  const bool utf8 = EntryNameUtf8;
  char* component = path;
  if (IsSeparator(component[0]) && IsSeparator(component[1])) {
    component += 2;
    for (int part = 0; part < 2 && *component; ++part) {
      while (*component && !IsSeparator(*component)) ++component;
      if (part == 0 && *component) ++component;
    }
  }
  if (IsSeparator(*component)) ++component;

  char* end = FileNamePart(path, utf8);
  for (char* p = component; p < end; p = NextChar(p, utf8)) {
    if (!IsSeparator(*p)) continue;
    *p = 0;
    bool bareDrive = path[1] == ':' && lstrlenA(path) == 2;
    if (!IsKnownFolder(path) && !EntryPathExists(path) && !bareDrive && !MakeEntryFolder(path)) {
      SetDisplayName(path);
      wsprintfA(MessageBuffer, MessageText(MsgCannotCreateFolder), DisplayName);
      ShowFatal(MessageBuffer);
    }
    *p = '\\';
  }
  RememberFolder(path, static_cast<int>(end - path) - 1);
}


bool ConfirmOverwrite() {
  if (OverwriteAll || !EntryPathExists(EntryName)) return true;
  // A silent run, or one told to keep existing files, keeps them without asking.
  if (Switches.silent || Switches.existingFiles == ExistingFilesKept) {
    LogLine("kept", EntryName, EntryNameUtf8);
    return false;
  }
  // The bar shows where the run stands before the question.
  if (MeterVisible) ShowProgress();
  SetDisplayName(EntryName);
  wsprintfA(MessageBuffer, MessageText(MsgAskOverwrite), DisplayName);
  switch (MessageBoxA(MainWindow, MessageBuffer, ProgramCaption, MB_YESNOCANCEL)) {
    case IDCANCEL:
      AbortWithCode(kAbortCancelled);
    case IDNO:
      return false;
    default:
      return true;
  }
}
