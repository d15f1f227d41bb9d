// The commands that read a self-extractor without unzipping it: `info` prints its header
// and option strings, `verify` runs its start-up checks and a test extraction.
#pragma once

#include <string>

int RunInfo(int argc, char** argv);
int RunVerify(int argc, char** argv);

// verify on one file (for a spanned set, the program on disk 1), with the password of the
// encrypted entries or ""; prints the result and returns the exit status. `build` ends
// with it too, on a file not yet under its name: its messages name `shownAs` instead.
int VerifyFile(const std::string& path, const std::string& password);
// The test extraction runs on `jobs` worker processes (parallel_run.h).
int VerifyFile(const std::string& path, const std::string& password, const std::string& shownAs, int jobs = 1);
