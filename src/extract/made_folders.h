// The folders of the unzip folder's own path that a run makes, so that a run that fails
// can take back those it left empty: only folders that did not stand before the run, on
// that path, are removed, deepest first, and only while empty.
#pragma once

struct MadeFoldersRecord {
  bool noted;          // set by NoteUnzipFolderBeforeRun, cleared when the run is done with it
  int existingLength;  // the length of UnzipFolder's part that stood before the run
};
extern MadeFoldersRecord MadeFolders;

// Notes how much of UnzipFolder exists; called before the run.
void NoteUnzipFolderBeforeRun();
// After a run that failed: removes the folders on UnzipFolder's path that the run made and
// that are empty, from the deepest up, stopping at the first that cannot be removed.
void RemoveEmptyFoldersMadeByRun();
