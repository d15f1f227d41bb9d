// The installer's run: the program a builder named, started from the unzip folder after a
// successful unzip, and the run's own temporary folder around it. Win32 only.
#pragma once

// The exit code when the program could not be started (not found, refused by the system,
// a command too long); a box tells why, unless the run is silent.
const int kProgramNotStarted = 3;

// The longest command line the program is given, in UTF-16 units without the terminator:
// its quoted path, the builder's arguments and those given after "--".
const int kLongestProgramCommand = 4095;

// Before the main dialog: makes the run's own folder the unzip folder when the builder
// asked for one, and the run unattended. False after telling why it could not be made.
bool PrepareInstallerRun();

// After the main dialog: when an unzip succeeded (and exitCode is 0) and a program is named,
// starts it, waits for it and returns its exit code; otherwise returns exitCode. Removes
// the run's own folder either way.
int FinishInstallerRun(int exitCode);
