// Host controls over the output side of extraction, for the builder and the tests: a dry
// run that writes nothing, and an observer told of every file created.
#pragma once

#include "platform/win32.h"

// In a dry run the output side is a sink: every path reads as an existing file (so no
// folder is made and each file entry meets the overwrite question, which the caller
// answers), folder creation succeeds without a folder, created files are the null device,
// and file times are not set. Reads of existing files are real.
void SetHostDryRun(bool on);
bool HostDryRun();

// Called with the Windows-style path of every file _lcreat creates; null for none.
typedef void (*CreateObserver)(LPCSTR path);
void SetHostCreateObserver(CreateObserver observer);
