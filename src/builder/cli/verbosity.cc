// The run's verbosity is process-wide, as a command line is: each command sets it first.
#include "builder/cli/verbosity.h"

#include <stdio.h>

#include "builder/base/terminal_text.h"

namespace {
Verbosity current = Verbosity::Normal;
}  // namespace

void SetVerbosity(Verbosity verbosity) { current = verbosity; }

Verbosity CurrentVerbosity() { return current; }

void SayResult(const std::string& line) {
  if (current != Verbosity::Quiet) printf("%s\n", line.c_str());
}

void SayDetail(const std::string& line) {
  if (current == Verbosity::Verbose) printf("%s\n", line.c_str());
}

void Warn(const std::string& text) {
  if (current != Verbosity::Quiet) fprintf(stderr, "tarvex-sfx: warning: %s\n", EscapeControls(text).c_str());
}
