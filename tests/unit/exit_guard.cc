// The exit guard: an atexit handler that turns an exit during the tests into a failure
// that names the running test. _exit leaves at once, so nothing else runs after it.
#include "unit/exit_guard.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace {
bool TestsRunning = false;
bool ExitAllowed = false;

void CheckExit() {
  if (!TestsRunning || ExitAllowed) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  fprintf(stderr, "\nThe process exited during %s%s%s, which did not ask for an exit: the run fails.\n",
          test ? test->test_suite_name() : "the tests", test ? "." : "", test ? test->name() : "");
  fflush(stderr);
  _exit(3);
}
}  // namespace

void InstallExitGuard() { atexit(CheckExit); }

void SetTestsRunning(bool running) { TestsRunning = running; }

void AllowProcessExit() { ExitAllowed = true; }

int RunGuardedTests(int* argc, char** argv) {
  ::testing::InitGoogleTest(argc, argv);
  InstallExitGuard();
  SetTestsRunning(true);
  int result = RUN_ALL_TESTS();
  SetTestsRunning(false);
  return result;
}
