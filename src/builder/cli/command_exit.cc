// The messages and exit statuses of a command that cannot do its work.
#include "builder/cli/command_exit.h"

#include <stdio.h>

#include "builder/base/terminal_text.h"

int ReportUsageError(const std::string& problem) {
  if (!problem.empty()) fprintf(stderr, "tarvex-sfx: %s\n", problem.c_str());
  fputs("Try 'tarvex-sfx --help'.\n", stderr);
  return 2;
}

int ReportFailure(const std::string& message) {
  fprintf(stderr, "tarvex-sfx: %s\n", EscapeControlsKeepingLines(message).c_str());
  return 1;
}
