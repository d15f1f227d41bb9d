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
// starts a persistent wineserver. Takes at most about two minutes (scaled, time_scale.h);
// false with a reason.
bool PrepareWinePrefix(std::string* error);

// Ends the wineserver of the prefix and every Windows process in it.
void StopWineServer();

// "/tmp/x/y.exe" -> "Z:\tmp\x\y.exe": how Windows programs under Wine see a Linux path.
std::string ConvertToWinePath(const std::string& linuxPath);

// A Wine command's bound, for the bed's own and the tests' wine reg and the like.
int GetWineCommandLimitMs();

struct ScenarioResult {
  int exitStatus = -1;     // the driver's: 0 all steps passed, 1 a step failed, 2 bad scenario
  std::string transcript;  // the driver's stdout
  std::string errors;      // the driver's stderr, with the reason of a failed step
  bool timedOut = false;   // the run was killed, the driver having outlived its limit
};

// A scenario's one time limit, five minutes (scaled, time_scale.h). The driver's waits end
// at what they wait for, or as soon as the program has ended (driver/wait_limits.h), so
// only a wait for something a running program never does goes on to the limit.
int GetScenarioLimitMs();

// Runs the driver on the scenario text within limitMs; the run is killed should the
// driver outlive that by a minute (scaled), which covers its own start and end.
// extraEnvironment ("NAME=VALUE") reaches Wine itself, for what a program's environment
// cannot set, such as the locale that decides the ANSI code page (LC_ALL).
ScenarioResult RunScenario(const std::string& scenario, const std::vector<std::string>& extraEnvironment = {},
                           int limitMs = GetScenarioLimitMs());

// The same, but killed killMs after the start whatever the driver does: for the tests of
// that kill.
ScenarioResult RunScenarioKilledAfter(const std::string& scenario, int killMs);

// Registered by the main of each end-to-end test program: prepares the prefix before
// the first test (failing loudly if it cannot) and stops the wineserver after the last.
class WineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};
