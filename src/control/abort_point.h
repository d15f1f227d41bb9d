// The one non-local exit of the program. An arming site (start-up, one extraction run)
// pushes a target and calls __builtin_setjmp on it; an abort pops the innermost target
// and jumps there with its code. Nothing on the way is undone.
#pragma once

// Abort codes as the arming sites see them; they are the process's exit codes too.
const int kAbortCancelled = 1;  // the user cancelled or aborted
const int kAbortFailed = 2;     // an error ended the operation

struct AbortTarget {
  void* jumpBuffer[5];    // __builtin_setjmp's buffer
  AbortTarget* previous;  // the target in force before this one was armed
  int loopDepth;          // MessageLoopDepth when the target was armed
};

struct AbortPointRecord {
  AbortTarget* target;   // innermost armed target; changed by PushAbortTarget, PopAbortTarget, aborts
  int code;              // code of the last abort; read by the arming site after the jump
  int messageLoopDepth;  // modal loops of system code now running; changed around dialogs
  void (*beforeExit)();  // what must still be done when an abort ends the process; set by start-up
};

extern AbortPointRecord AbortPoint;

// Arming, at the site itself:
//   AbortTarget target;
//   PushAbortTarget(&target);
//   if (__builtin_setjmp(target.jumpBuffer)) { ...AbortPoint.code...; }   // target already popped
//   ...
//   PopAbortTarget(&target);
void PushAbortTarget(AbortTarget* target);
void PopAbortTarget(AbortTarget* target);

// Returns to the innermost target with code. A target armed outside a modal loop that
// is still running cannot be reached without jumping across system frames; the process
// then ends with code as its exit code, which is what returning to start-up would do,
// after beforeExit (the removal of a temporary folder) when one is set.
[[noreturn]] void AbortWithCode(int code);
