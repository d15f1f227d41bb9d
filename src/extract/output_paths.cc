// Output paths, folders and the overwrite question. Every copy into a path buffer is
// bounded by its capacity. An entry's paths go to the ANSI file functions byte for byte,
// or, for a UTF-8 name, to the wide ones (wide_names.h), which take paths of any length.
#include "extract/output_paths.h"

#include "control/abort_point.h"
#include "control/messages.h"
#include "control/run_log.h"
#include "control/startup_state.h"
#include "control/switches.h"
#include "extract/extract_state.h"
#include "extract/folder_cache.h"
#include "extract/path_parts.h"
#include "extract/progress.h"
#include "extract/wide_names.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "platform/overwrite_question.h"
#include "control/shown_text.h"

namespace {
void CopyBounded(char* to, const char* from, int capacity) { lstrcpynA(to, from, capacity); }

void AppendBounded(char* to, const char* from, int capacity) {
  int length = lstrlenA(to);
  if (length < capacity - 1) lstrcpynA(to + length, from, capacity - length);
}

static_assert(kPathWorkSize == kOutputPathCapacity, "the unzip folder in UTF-8 fills a path buffer at most");

void CopyUnzipFolder(char* path) {
  if (CurrentEntry.nameUtf8)
    CopyUnzipFolderUtf8(path);
  else
    CopyBounded(path, UnzipFolder, kPathWorkSize);
}

bool EntryPathExists(const char* path) {
  return CurrentEntry.nameUtf8 ? GetWideAttributes(path) != INVALID_FILE_ATTRIBUTES : PathExists(path);
}

bool MakeEntryFolder(const char* path) { return CurrentEntry.nameUtf8 ? MakeWideFolder(path) != FALSE : MakeFolder(path); }
}  // namespace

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
  const char* name = CurrentEntry.name;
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
  CopyBounded(CurrentEntry.name, path, kOutputPathCapacity);
  for (char* p = CurrentEntry.name; *p; ++p)
    if (*p == '/') *p = '\\';
}

void CreateParentFolders() {
  char path[kPathWorkSize];
  int nameLength = lstrlenA(CurrentEntry.name);
  if (nameLength > 0 && IsSeparator(CurrentEntry.name[nameLength - 1])) {
    CopyUnzipFolder(path);
    int folderLength = lstrlenA(path);
    if (folderLength > 0 && !IsSeparator(path[folderLength - 1])) AppendBounded(path, "\\", kPathWorkSize);
    // As for file entries, one leading separator is dropped, so that a folder entry stored
    // as "/docs/" is made below the unzip folder (and below the current folder when that
    // is empty), never at the root of a drive.
    AppendBounded(path, IsSeparator(CurrentEntry.name[0]) ? CurrentEntry.name + 1 : CurrentEntry.name, kPathWorkSize);
  } else {
    CopyBounded(path, CurrentEntry.name, kPathWorkSize);
  }

  if (path[0] && path[1] == ':' && !IsValidDrive(path)) {
    path[1] = 0;
    wsprintfA(MessageBuffer, MessageText(MsgInvalidDrive), path);
    ShowFatal(MessageBuffer);
  }

  const bool utf8 = CurrentEntry.nameUtf8;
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
      wsprintfA(MessageBuffer, MessageText(MsgCannotCreateFolder), CurrentEntry.displayName);
      ShowFatal(MessageBuffer);
    }
    *p = '\\';
  }
  RememberFolder(path, static_cast<int>(end - path) - 1);
}


bool ConfirmOverwrite() {
  const int standing = CurrentRun.standingAnswer;
  if (OverwriteAll || standing == IDC_YESTOALL || !EntryPathExists(CurrentEntry.name)) return true;
  // A silent run, one told to keep existing files, or one answered "No to all" keeps them
  // without asking.
  if (Switches.silent || Switches.existingFiles == ExistingFilesKept || standing == IDC_NOTOALL) {
    LogLine("kept", CurrentEntry.name, CurrentEntry.nameUtf8);
    return false;
  }
  // The bar shows where the run stands before the question.
  if (CurrentRun.meterVisible) ShowProgress();
  SetDisplayName(CurrentEntry.name);
  wsprintfA(MessageBuffer, MessageText(MsgAskOverwrite), CurrentEntry.displayName);
  int answer = AskOverwriteQuestion(MainWindow, MessageBuffer, CatalogCodePage);
  if (answer == IDYES || answer == IDNO) return answer == IDYES;
  // "Yes to all" and "No to all" stand for the rest of the run. Anything else is Cancel,
  // which ends the run; the dialog then stays open for the user.
  if (answer != IDC_YESTOALL && answer != IDC_NOTOALL) answer = IDCANCEL;
  CurrentRun.standingAnswer = answer;
  if (answer == IDCANCEL) AbortWithCode(kAbortCancelled);
  return answer == IDC_YESTOALL;
}
