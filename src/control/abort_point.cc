// The AbortPoint record and the jump to its innermost target.
#include "control/abort_point.h"

#include "platform/win32.h"

AbortPointRecord AbortPoint;

// Records the outer target and the current loop depth, which AbortWithCode compares to tell
// whether a jump would cross a modal loop.
void PushAbortTarget(AbortTarget* target) {
  target->previous = AbortPoint.target;
  target->loopDepth = AbortPoint.messageLoopDepth;
  AbortPoint.target = target;
}

void PopAbortTarget(AbortTarget* target) { AbortPoint.target = target->previous; }

void AbortWithCode(int code) {
  AbortTarget* target = AbortPoint.target;
  if (!target || AbortPoint.messageLoopDepth > target->loopDepth) {
    if (AbortPoint.beforeExit) AbortPoint.beforeExit();
    ExitProcess(static_cast<UINT>(code));
  }
  // Popped before the jump, so the arming site finds its target already gone.
  AbortPoint.target = target->previous;
  AbortPoint.code = code;
  __builtin_longjmp(target->jumpBuffer, 1);
}
