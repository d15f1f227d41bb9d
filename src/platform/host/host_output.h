// Host controls over the output side of extraction, for the builder and the tests: a dry
// run that writes nothing, an observer told of every file created, and the output root
// below which nothing is written through a symbolic link.
#pragma once

#include <string>

#include "platform/win32.h"

// In a dry run the output side is a sink: every path reads as an existing file (so no
// folder is made and each file entry meets the overwrite question, which the caller
// answers), folder creation succeeds without a folder, created files are one handle
// that takes every write and goes nowhere, and file times are not set. Reads of existing
// files are real.
void SetHostDryRun(bool on);
bool HostDryRun();

// Called with the Windows-style path of every file _lcreat creates; null for none.
typedef void (*CreateObserver)(LPCSTR path);
void SetHostCreateObserver(CreateObserver observer);

// Called with each path whose existence is looked up (FindFirstFileA, and the wide lookups
// through it); a path for which it returns true reads as an existing file. Null for none.
typedef bool (*ExistingPathHook)(LPCSTR path);
void SetHostExistingPathHook(ExistingPathHook hook);

// For extraction workers, which write below the same folders: a folder that another
// process made between this one's look and its own mkdir counts as made, as long as it is
// a folder and not a link, and each folder this process makes is told to the observer
// (its host path). Null, the state at start: neither.
typedef void (*FolderObserver)(const std::string& hostPath);
void SetHostSharedFolders(FolderObserver observer);

// Below the output root (a Windows-style or host path; "" is the current directory) no
// file is created or opened for writing, and no folder is made, through a symbolic link:
// such a path fails as a failed creation fails, whichever of its components is the link.
// The root itself and the folders above it are the caller's and are not looked at.
// Nothing is guarded after ClearHostOutputRoot, the state at start.
void SetHostOutputRoot(const std::string& folder);
void ClearHostOutputRoot();

// Called with the host path each time the folders on the way to a path below the output
// root have been opened, before the call creates, opens, moves or deletes it there: the
// moment between looking and using, where tests swap a folder for a link. Null for none.
typedef void (*WayOpenedHook)(const std::string& hostPath);
void SetHostWayOpenedHook(WayOpenedHook hook);

// The host path of the file CreateFileA made last (an extraction's new file, written
// before it replaces its target), until it is moved or deleted; null when there is none.
// Safe to call from a signal handler, so that an interrupt can remove the partial file.
const char* HostPendingNewFile();
