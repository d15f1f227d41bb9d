// Folders made for a failed run are taken back. A folder is removed only through
// RemoveDirectoryA, which never removes one that holds anything, and never above the part
// of the unzip folder that stood before the run.
#include "extract/made_folders.h"

#include "control/startup_state.h"
#include "extract/output_paths.h"

MadeFoldersRecord MadeFolders;

namespace {
// Cuts path before its last component; false when nothing is left to cut (a name alone,
// a root, a bare drive).
bool CutLastComponent(char* path, int* length) {
  char* name = FileNamePart(path);
  if (name == path || !*name || (name - path == 3 && path[1] == ':')) return false;
  *length = static_cast<int>(name - path) - 1;
  path[*length] = 0;
  return true;
}

// The unzip folder without a separator at its end, in path; its length.
int CopyUnzipFolder(char* path) {
  lstrcpynA(path, UnzipFolder, kPathCapacity);
  TrimTrailingSeparator(path);
  return lstrlenA(path);
}
}  // namespace

void NoteUnzipFolderBeforeRun() {
  char path[kPathCapacity];
  int length = CopyUnzipFolder(path);
  while (length > 0 && !PathExists(path))
    if (!CutLastComponent(path, &length)) length = 0;
  MadeFolders.existingLength = length;
  MadeFolders.noted = UnzipFolder[0] != 0;
}

void RemoveEmptyFoldersMadeByRun() {
  if (!MadeFolders.noted) return;
  MadeFolders.noted = false;
  char path[kPathCapacity];
  int length = CopyUnzipFolder(path);
  while (length > MadeFolders.existingLength && RemoveDirectoryA(path))
    if (!CutLastComponent(path, &length)) break;
}
