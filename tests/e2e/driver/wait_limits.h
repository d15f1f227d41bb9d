// How long the driver waits for the program under test. A wait ends when what it waits
// for happens, or the program has ended so that it never will; otherwise at the
// scenario's one time limit, or a step's own bound when that is smaller. The limit is
// generous: under the emulator on a crowded machine a working program is many times
// slower than on a quiet one, and starved of the processor it uses as little of it as
// one that waits for input, so idleness cannot end a wait sooner.
#pragma once

#include <windows.h>

#include <string>

// Set once before the scenario runs; the limit counts from this call.
void SetScenarioLimit(DWORD limitMs);

// What is left of the scenario's limit, at least 1 ms, so it can serve as a timeout.
DWORD GetScenarioMsLeft();

struct StepWait {
  DWORD start = 0;
  DWORD boundMs = 0;
  bool ownBound = false;  // the step's bound, not the scenario's limit, is the smaller
};

// stepMs INFINITE: only the scenario's limit bounds the wait.
StepWait BeginStepWait(DWORD stepMs);

bool IsStepWaitOver(const StepWait& wait);

// The time left until the bound, at least 1 ms.
DWORD GetStepMsLeft(const StepWait& wait);

// For an error text: "within 1000 ms", or "within the scenario's limit of 300000 ms".
std::string DescribeStepBound(const StepWait& wait);
