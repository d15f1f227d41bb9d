// The unit tests' main: GoogleTest under the exit guard.
#include "unit/exit_guard.h"

int main(int argc, char** argv) { return RunGuardedTests(&argc, argv); }
