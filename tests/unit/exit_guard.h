// Guards a test program against ending early. A fatal path of the stub's code that runs
// with no AbortPoint armed ends the host process through ExitProcess, with whatever code
// that path uses (often 0); without the guard the run would stop there and still look
// passed. With it, such an exit fails the program with status 3 and names the test.
#pragma once

// Installs the guard; call in main before RUN_ALL_TESTS.
void InstallExitGuard();
// Marks the tests as running (true) or done (false); exits outside that window are free.
void SetTestsRunning(bool running);
// For a test that expects the process to end (the statement of a death test): the exit
// that follows is the one asked for.
void AllowProcessExit();
// Runs the tests under the guard: InitGoogleTest, then RUN_ALL_TESTS inside the window.
int RunGuardedTests(int* argc, char** argv);
