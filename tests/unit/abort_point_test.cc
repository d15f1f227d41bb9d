// The abort path: the innermost target receives the code, nesting restores the outer
// target, and the error boxes have the program's caption and icon.
#include "control/abort_point.h"

#include <gtest/gtest.h>

#include "control/messages.h"
#include "control/startup_state.h"
#include "platform/host/host_boxes.h"
#include "unit/decode_harness.h"
#include "unit/exit_guard.h"

namespace {
// The deepest level FailDeepInside reached before it aborted; the first test expects 3 because
// levels 0, 1 and 2 recurse and level 3 aborts.
int depthReached;

[[noreturn]] void FailDeepInside(int depth, int code) {
  depthReached = depth;
  if (depth < 3) FailDeepInside(depth + 1, code);
  AbortWithCode(code);
}
}  // namespace

TEST(AbortPoint, ReturnsTheCodeToTheInnermostTarget) {
  // The first expectation holds only while kAbortCancelled is 1. AbortOperation ends with that
  // same code, a body that returns normally gives 0, and after each run no target is left pushed.
  EXPECT_EQ(RunArmed([] { FailDeepInside(0, kAbortCancelled); }), 1);
  EXPECT_EQ(depthReached, 3);
  EXPECT_EQ(RunArmed([] { AbortOperation(); }), kAbortCancelled);
  EXPECT_EQ(RunArmed([] {}), 0);
  EXPECT_EQ(AbortPoint.target, nullptr);
}

TEST(AbortPoint, NestedRunRestoresTheOuterTarget) {
  static int innerResult;
  int outer = RunArmed([] {
    // The inner run must take the inner abort and pop its own target, so the outer body goes on to
    // its own abort.
    innerResult = RunArmed([] { AbortWithCode(1); });
    AbortWithCode(2);  // must reach the outer target, not the finished inner one
  });
  EXPECT_EQ(innerResult, 1);
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(AbortPoint.target, nullptr);
}

TEST(AbortPoint, ShowFatalShowsAnErrorBoxThenAborts) {
  ResetHostBoxes();
  // With no main window, the error box has no owner, which the last expectation checks.
  MainWindow = nullptr;
  // ShowHeaderCorrupt shows its box and then aborts with code 2.
  EXPECT_EQ(RunArmed([] { ShowHeaderCorrupt(); }), 2);
  ASSERT_EQ(RecordedBoxes().size(), 1u);
  const RecordedBox& box = RecordedBoxes()[0];
  EXPECT_EQ(box.caption, "Tarvex Self-Extractor");
  EXPECT_EQ(box.text, "Tarvex Self-Extractor header corrupt.  Possible cause:  bad disk or file transfer error");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(box.owner, nullptr);
}

TEST(AbortPoint, AskOkCancelIsTrueOnlyForOk) {
  ResetHostBoxes();
  // Queued answers go to the boxes in order: the first box gets IDOK, the second IDCANCEL.
  QueueBoxAnswer(IDOK);
  QueueBoxAnswer(IDCANCEL);
  EXPECT_TRUE(AskOkCancel("Please insert disk 2 in drive A:."));
  EXPECT_FALSE(AskOkCancel("again"));
  EXPECT_EQ(RecordedBoxes()[0].type, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(RecordedBoxes()[0].caption, "Tarvex Self-Extractor");
}

// With messageLoopDepth at 1, AbortWithCode does not jump to the target pushed below the loop but
// ends the process with the abort's code. A jump would reach exit(3) instead of giving status 2.
TEST(AbortPointDeathTest, TargetBelowARunningModalLoopEndsTheProcessWithTheAbortsCode) {
  EXPECT_EXIT(
      {
        AllowProcessExit();
        AbortTarget target;
        PushAbortTarget(&target);
        if (__builtin_setjmp(target.jumpBuffer)) exit(3);  // must not be reached
        AbortPoint.messageLoopDepth = 1;
        AbortWithCode(2);
      },
      ::testing::ExitedWithCode(2), "");
}
