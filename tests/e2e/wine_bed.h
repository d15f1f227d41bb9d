// The Wine test bed shared by every end-to-end test: a private Wine prefix made once per
// build tree, a persistent wineserver for the run, and RunScenario, which hands a scenario
// to the Win32 driver (wine_driver.exe) and returns its transcript.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// $TARVEX_WINEPREFIX if set, else "wineprefix" in the build tree's e2e folder.
std::string WinePrefixDir();

// The variables every Wine command of the bed runs with (WINEPREFIX, WINEDEBUG, ...).
std::vector<std::string> WineEnvironmentVariables();

// Creates the prefix with the null graphics driver unless a complete one is there, then
// starts a persistent wineserver. Takes at most about two minutes; false with a reason.
bool PrepareWinePrefix(std::string* error);

// Ends the wineserver of the prefix and every Windows process in it.
void StopWineServer();

// "/tmp/x/y.exe" -> "Z:\tmp\x\y.exe": how Windows programs under Wine see a Linux path.
std::string ConvertToWinePath(const std::string& linuxPath);

struct ScenarioResult {
  int exitStatus = -1;     // the driver's: 0 all steps passed, 1 a step failed, 2 bad scenario
  std::string transcript;  // the driver's stdout
  std::string errors;      // the driver's stderr, with the reason of a failed step
  bool timedOut = false;   // the run was killed after timeoutSeconds
};

// Runs the driver on the scenario text; never takes much longer than timeoutSeconds.
// extraEnvironment ("NAME=VALUE") reaches Wine itself, for what a program's environment
// cannot set, such as the locale that decides the ANSI code page (LC_ALL).
ScenarioResult RunScenario(const std::string& scenario, int timeoutSeconds = 30,
                           const std::vector<std::string>& extraEnvironment = {});

// Registered by the main of each end-to-end test program: prepares the prefix before
// the first test (failing loudly if it cannot) and stops the wineserver after the last.
class WineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};
