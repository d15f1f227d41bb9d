// How a command of tarvex-sfx ends when it cannot do its work: a message on stderr and
// the exit status that goes with it (0 success, 1 failure, 2 a wrong command line).
#pragma once

#include <string>

// "tarvex-sfx: PROBLEM" (nothing when the problem is empty: getopt has printed it), then
// the pointer to the help; returns 2.
int ReportUsageError(const std::string& problem);

// "tarvex-sfx: MESSAGE", its control characters but line breaks escaped (terminal_text.h);
// returns 1.
int ReportFailure(const std::string& message);
