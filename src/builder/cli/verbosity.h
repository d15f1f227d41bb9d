// How much the commands print, chosen once per run by -q/--quiet and -v/--verbose: quiet
// prints errors only, normal adds results and warnings, verbose adds each entry.
#pragma once

#include <string>

enum class Verbosity { Quiet, Normal, Verbose };

void SetVerbosity(Verbosity verbosity);
Verbosity CurrentVerbosity();

// A result on stdout ("OUT.exe: OK ..."), printed unless quiet.
void SayResult(const std::string& line);
// A line per entry on stdout, printed when verbose.
void SayDetail(const std::string& line);
// "tarvex-sfx: warning: TEXT" on stderr, its control characters escaped, unless quiet.
void Warn(const std::string& text);
