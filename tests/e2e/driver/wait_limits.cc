// The scenario's time limit, counted on the tick count from the driver's start, and the
// bounds of single waits taken from what is left of it.
#include "wait_limits.h"

namespace {

struct Limit {
  DWORD start = 0;
  DWORD limitMs = 300000;
};

Limit& GetLimit() {
  static Limit limit;
  return limit;
}

DWORD GetMsLeftOfLimit() {
  const Limit& limit = GetLimit();
  DWORD spent = GetTickCount() - limit.start;
  return spent < limit.limitMs ? limit.limitMs - spent : 0;
}

}  // namespace

void SetScenarioLimit(DWORD limitMs) {
  GetLimit().start = GetTickCount();
  GetLimit().limitMs = limitMs;
}

DWORD GetScenarioMsLeft() {
  DWORD left = GetMsLeftOfLimit();
  return left > 0 ? left : 1;
}

StepWait BeginStepWait(DWORD stepMs) {
  StepWait wait;
  wait.start = GetTickCount();
  DWORD left = GetMsLeftOfLimit();
  wait.ownBound = stepMs <= left;
  wait.boundMs = wait.ownBound ? stepMs : left;
  return wait;
}

bool IsStepWaitOver(const StepWait& wait) { return GetTickCount() - wait.start >= wait.boundMs; }

DWORD GetStepMsLeft(const StepWait& wait) {
  DWORD spent = GetTickCount() - wait.start;
  return spent < wait.boundMs ? wait.boundMs - spent : 1;
}

std::string DescribeStepBound(const StepWait& wait) {
  if (wait.ownBound) return "within " + std::to_string(wait.boundMs) + " ms";
  return "within the scenario's limit of " + std::to_string(GetLimit().limitMs) + " ms";
}
