// The folders an extraction run has made or found, kept as the last entry's folder: every
// folder above it exists too. Entries mostly follow others of their folder or of one
// near it, so the folders they share are neither looked for nor made again.
#pragma once

// Forgets the folder: the next run looks at every folder again.
void ForgetFolders();
// True when path (a folder, no separator at its end) is the folder kept or one above it.
bool IsKnownFolder(const char* path);
// Keeps the first length characters of path: a folder that exists with all above it.
void RememberFolder(const char* path, int length);
