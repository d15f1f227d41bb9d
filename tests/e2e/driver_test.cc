// Tests of the Wine test bed itself: the driver steers driver_target.exe under Wine, and
// the transcripts show that reports are right, that presses, texts, clicks and keys reach
// the program, and that every wait is bounded and leaves no process behind.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bounded_process.h"
#include "time_scale.h"
#include "wine_bed.h"

namespace {

// Builds the scenario's "start" line: the target's Linux path, rewritten as a Wine path, then the
// target's own arguments. The trailing newline lets further steps be appended directly.
std::string StartTarget(const std::string& arguments) {
  return "start " + ConvertToWinePath(TARVEX_DRIVER_TARGET) + " " + arguments + "\n";
}

// The size check comes first so that compare is never given a start position before the beginning
// of text. An empty suffix always matches.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every line ends in "\n", including the last, as the driver prints each transcript line. An empty
// list gives "".
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

// Waits a little for killed processes to be gone, since a kill is not instantaneous.
bool IsTargetGone() {
  // The deadline is scaled to the machine like every other bound here. The loop polls every 100 ms
  // and looks at least once even if the deadline has already passed.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaleMs(5000));
  do {
    // pgrep exits with 1 only when no process matches. Any other status, whether a match or a
    // failed run, keeps the loop waiting. The dot is escaped so the pattern matches the literal
    // file name anywhere in a command line.
    if (RunBounded({"pgrep", "-f", "driver_target\\.exe"}, {}, ScaleMs(5000)).exitStatus == 1) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// The seconds since start, as the tests of bounded waits measure them.
long long SecondsSince(std::chrono::steady_clock::time_point start) {
  // The value is truncated to whole seconds, so a run of 7.9 s counts as 7 when compared against a
  // scaled bound in ms.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
}

// The report the driver prints for the target's "dialog" window, in the order it prints the lines;
// tests that open the dialog start their expected transcript with it.
const std::vector<std::string> kDialogReport = {
    "window \"Target dialog\" owner=none icon=none",
    "  static 100 \"Name:\"",
    "  edit 101 \"start\"",
    "  check 102 \"Remember\" unchecked",
    "  control 103 TargetPad \"idle\"",
    "  button 104 \"More...\"",
    "  button 1 \"OK\" [default]",
    "  button 2 \"Cancel\"",
};

// The box the dialog mode shows after the dialog closes. text must already be escaped as the
// transcript quotes it, e.g. "\\n" for a line break.
std::vector<std::string> ResultBox(const std::string& text) {
  return {"window \"Result\" owner=none icon=none", "  button 1 \"OK\" [default]",
          "  static 65535 \"" + text + "\""};
}

// Parts are appended in the order given, so the expected transcript reads top to bottom like the
// steps.
std::vector<std::string> Concatenate(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One message box to raise: the target's "box" arguments, the report expected for it, the
// answering step, and the exit code the target then reports.
struct BoxCase {
  std::string arguments;
  std::vector<std::string> report;
  std::string answer;
  int exitCode;
};

// When no title is given the box is titled "Target". The exit code is the id of the button
// pressed, e.g. 7 for "&No".
TEST(WineDriver, ReportsMessageBoxes) {
  const BoxCase cases[] = {
      {"box error \"Disk full\\nTry again\" \"Setup failed\"",
       {"window \"Setup failed\" owner=none icon=error", "  button 1 \"OK\" [default]",
        "  static 65535 \"Disk full\\nTry again\""},
       "press 1", 1},
      {"box question-yesno \"Extract now?\" Question",
       {"window \"Question\" owner=none icon=question", "  button 6 \"&Yes\" [default]",
        "  button 7 \"&No\"", "  static 65535 \"Extract now?\""},
       "press 7", 7},
      {"box warning-okcancel-def2 \"Tab\there\"",
       {"window \"Target\" owner=none icon=warning", "  button 1 \"OK\"",
        "  button 2 \"Cancel\" [default]", "  static 65535 \"Tab\\there\""},
       "press 1", 1},
      {"box information \"All done\" Done",
       {"window \"Done\" owner=none icon=information", "  button 1 \"OK\" [default]",
        "  static 65535 \"All done\""},
       "press 1", 1},
      {"box none-retrycancel \"No icon\"",
       {"window \"Target\" owner=none icon=none", "  button 4 \"&Retry\" [default]",
        "  button 2 \"Cancel\"", "  static 65535 \"No icon\""},
       "press 2", 2},
  };
  // Each case runs as its own scenario: start, report the window, answer, then wait for the exit.
  // Status 0 means every step succeeded.
  for (const BoxCase& box : cases) {
    SCOPED_TRACE(box.arguments);
    ScenarioResult result =
        RunScenario(StartTarget(box.arguments) + "window\n" + box.answer + "\nexit\n");
    std::vector<std::string> expected = box.report;
    expected.push_back("exit " + std::to_string(box.exitCode));
    EXPECT_EQ(result.transcript, JoinLines(expected)) << result.errors;
    EXPECT_EQ(result.exitStatus, 0);
  }
}

// Only the final "exit" line is checked, since the answer alone decides the code.
TEST(WineDriver, AnswersAQuestionWithTheButtonAPersonChose) {
  struct AnswerCase {
    std::string kind;
    std::string action;
    int exitCode;
  };
  // "def2" makes the second button the default, so Enter yields 7 rather than 6. Numbers may be
  // written in hex. Escape and the close box both yield 2.
  const AnswerCase cases[] = {
      {"question-yesnocancel", "press 6", 6},
      {"question-yesnocancel", "press 7", 7},
      {"question-yesnocancel", "key 13", 6},    // Enter takes the default button
      {"question-yesnocancel-def2", "key 0x0d", 7},
      {"question-yesnocancel", "key 27", 2},    // Escape cancels
      {"question-yesnocancel", "close", 2},
  };
  for (const AnswerCase& answer : cases) {
    SCOPED_TRACE(answer.kind + " / " + answer.action);
    ScenarioResult result =
        RunScenario(StartTarget("box " + answer.kind + " Sure?") + "window\n" + answer.action +
                    "\nexit\n");
    std::string lastLine = "exit " + std::to_string(answer.exitCode) + "\n";
    EXPECT_TRUE(EndsWith(result.transcript, lastLine)) << result.transcript << result.errors;
    EXPECT_EQ(result.exitStatus, 0);
  }
}

TEST(WineDriver, TypesClicksAndPressesIntoADialog) {
  // Scenario text uses the same backslash escapes as the transcript. The edit therefore receives
  // C:\Program Files\Tarvex "beta", and the result box shows it quoted again.
  ScenarioResult result = RunScenario(StartTarget("dialog") +
                                      "window\n"
                                      "set-text 101 \"C:\\\\Program Files\\\\Tarvex \\\"beta\\\"\"\n"
                                      "click 102\n"
                                      "click 103\n"
                                      "key 0x41\n"
                                      "text 103\n"
                                      "press 1\n"
                                      "window\n"
                                      "press 1\n"
                                      "exit\n");
  // What the TargetPad control recorded: a mouse down and up at one point, then key 0x41 arriving
  // as keydown, a character "a", and keyup. Both "text 103" and the result box must show exactly
  // this.
  const std::string pad = "down@161,30 up@161,30 keydown:41 char:a keyup:41";
  EXPECT_EQ(result.transcript,
            JoinLines(Concatenate(
                {kDialogReport,
                 {"text 103 \"" + pad + "\""},
                 ResultBox("button=1\\nedit=C:\\\\Program Files\\\\Tarvex \\\"beta\\\"\\n"
                           "remember=yes\\npad=" + pad),
                 {"exit 101"}})))
      << result.errors;
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(WineDriver, ReadsAControlsFontInsideTheProgram) {
  // The edit has the dialog's font; the target's own pad control keeps none.
  ScenarioResult result =
      RunScenario(StartTarget("dialog") + "window\nfont 101\nfont 103\npress 2\nwindow\npress 1\nexit\n");
  // Height -11 and charset 1 are the raw LOGFONT values the driver prints. "system" means the
  // control has no font of its own.
  EXPECT_NE(result.transcript.find("font 101 \"MS Shell Dlg\" height -11 charset 1\nfont 103 system\n"),
            std::string::npos)
      << result.transcript << result.errors;
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(WineDriver, EnterInAFieldPressesTheDefaultButton) {
  // Clicking 101 gives the edit the focus. Enter then closes the dialog through its default
  // button, leaving the edit's text as "start".
  ScenarioResult result = RunScenario(StartTarget("dialog") +
                                      "window\nclick 101\nkey 13\nwindow\npress 1\nexit\n");
  EXPECT_NE(result.transcript.find("static 65535 \"button=1\\nedit=start\\nremember=no"),
            std::string::npos)
      << result.transcript << result.errors;
  EXPECT_NE(result.transcript.find("exit 101\n"), std::string::npos);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(WineDriver, ReportsAnOwnedBoxAndThenActsOnItsOwnerAgain) {
  // The owned box is reported with its owner's title. "no-window 200" shows no other window
  // follows. After "press 1" closes the box, commands fall back to the dialog beneath it, which
  // "wait-text 103 idle" confirms before Cancel and the close box end the run.
  ScenarioResult result = RunScenario(StartTarget("dialog") +
                                      "window\n"
                                      "press 104\n"
                                      "window\n"
                                      "no-window 200\n"
                                      "press 1\n"
                                      "wait-text 103 idle\n"
                                      "press 2\n"
                                      "window\n"
                                      "close\n"
                                      "exit\n");
  EXPECT_EQ(result.transcript,
            JoinLines(Concatenate({kDialogReport,
                                   {"window \"More\" owner=\"Target dialog\" icon=information",
                                    "  button 1 \"OK\" [default]", "  static 65535 \"More text\"",
                                    "no window", "text 103 \"idle\""},
                                   ResultBox("button=2\\nedit=start\\nremember=no\\npad=idle"),
                                   {"exit 102"}})))
      << result.errors;
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(WineDriver, WaitsForALateWindowAndFailsWhenOneAppearsUnexpectedly) {
  // The box appears after 1500 ms, so "no-window 300" passes with "no window". The unbounded
  // "window" then catches the box.
  ScenarioResult late = RunScenario(StartTarget("delay 1500 box information Late") +
                                    "no-window 300\nwindow\npress 1\nexit\n");
  EXPECT_EQ(late.transcript,
            JoinLines({"no window", "window \"Target\" owner=none icon=information",
                       "  button 1 \"OK\" [default]", "  static 65535 \"Late\"", "exit 1"}))
      << late.errors;
  EXPECT_EQ(late.exitStatus, 0);

  // The box appears at once, so "no-window 5000" fails after printing its report. The driver then
  // prints "killed" for the target it still had running.
  ScenarioResult unexpected = RunScenario(StartTarget("box information Early") + "no-window 5000\n");
  EXPECT_EQ(unexpected.transcript,
            JoinLines({"window \"Target\" owner=none icon=information",
                       "  button 1 \"OK\" [default]", "  static 65535 \"Early\"", "killed"}));
  EXPECT_EQ(unexpected.exitStatus, 1);
  EXPECT_NE(unexpected.errors.find("a window appeared"), std::string::npos) << unexpected.errors;
  EXPECT_TRUE(IsTargetGone());
}

TEST(WineDriver, GivesUpOnAMissingWindowWithinItsBound) {
  auto start = std::chrono::steady_clock::now();
  // "press 1" never runs: the bounded "window" step fails first. timedOut false shows the driver
  // ended on its own rather than being cut off by the bed.
  ScenarioResult result = RunScenario(StartTarget("sleep 60000") + "window 1000\npress 1\n");
  long long seconds = SecondsSince(start);
  EXPECT_EQ(result.transcript, "no window\nkilled\n") << result.errors;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_FALSE(result.timedOut);
  EXPECT_LT(seconds * 1000, ScaleMs(8000));
  EXPECT_TRUE(IsTargetGone());
}

TEST(WineDriver, KillsAProgramThatDoesNotExitInTime) {
  auto start = std::chrono::steady_clock::now();
  // The target sleeps far longer than "exit 500" allows, so the driver reports "exit timeout" and
  // kills it.
  ScenarioResult result = RunScenario(StartTarget("sleep 60000") + "exit 500\n");
  long long seconds = SecondsSince(start);
  EXPECT_EQ(result.transcript, "exit timeout\nkilled\n") << result.errors;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_LT(seconds * 1000, ScaleMs(8000));
  EXPECT_TRUE(IsTargetGone());
}

TEST(WineDriver, FailsAStepAPersonCouldNotTake) {
  struct StepCase {
    std::string step;
    std::string reason;
  };
  const StepCase cases[] = {
      {"press 5", "no control 5"},
      {"set-text 77 x", "no control 77"},
      {"text 66", "no control 66"},
      {"wait-text 101 \"never\" 5000", "control 101 did not show \"never\""},
  };
  for (const StepCase& step : cases) {
    SCOPED_TRACE(step.step);
    ScenarioResult result = RunScenario(StartTarget("dialog") + "window\n" + step.step +
                                        "\npress 2\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.errors.find("line 3: " + step.reason), std::string::npos) << result.errors;
    EXPECT_TRUE(EndsWith(result.transcript, "killed\n")) << result.transcript;
  }
  EXPECT_TRUE(IsTargetGone());
}

TEST(WineDriver, RejectsABadScenarioBeforeRunningAnything) {
  struct BadCase {
    std::string scenario;
    std::string reason;
  };
  const BadCase cases[] = {
      {"# nothing to do\n", "no \"start\""},
      {"window\n" + StartTarget("dialog"), "line 1: window: \"window\" before \"start\""},
      {StartTarget("dialog") + "window\nfly 3\n", "line 3: unknown command \"fly\""},
      {StartTarget("dialog") + "press OK\n", "line 2: press: needs one number"},
      {StartTarget("dialog") + "set-text 101 \"open\n", "line 2: set-text: has a badly quoted"},
      {StartTarget("dialog") + "wait-text 101 \"open\" soon\n", "line 2: wait-text: needs a bound in ms"},
      {StartTarget("dialog") + "\n" + StartTarget("dialog"), "line 3: start: a scenario starts"},
  };
  for (const BadCase& bad : cases) {
    SCOPED_TRACE(bad.scenario);
    ScenarioResult result = RunScenario(bad.scenario);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.transcript, "");
    EXPECT_NE(result.errors.find(bad.reason), std::string::npos) << result.errors;
  }
  EXPECT_TRUE(IsTargetGone());
}

TEST(WineBed, KillsADriverThatRunsPastTheTimeout) {
  auto start = std::chrono::steady_clock::now();
  // The scenario would run for a minute, so only the bed's kill can end it within the 8 s checked
  // below. This bound is not scaled like the others.
  ScenarioResult result = RunScenarioKilledAfter(StartTarget("sleep 60000") + "sleep 60000\n", 3000);
  long long seconds = SecondsSince(start);
  EXPECT_TRUE(result.timedOut);
  EXPECT_LT(seconds, 8);
  EXPECT_TRUE(IsTargetGone());
}

TEST(WineBed, MapsLinuxPathsOntoDriveZ) {
  // The Linux root maps to "Z:\", "." and ".." segments are resolved, and spaces are kept as they
  // are.
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/x/y.exe", "Z:\\tmp\\x\\y.exe"},
      {"/", "Z:\\"},
      {"/a b/./c/../d.txt", "Z:\\a b\\d.txt"},
  };
  for (const auto& [linuxPath, winePath] : cases) {
    EXPECT_EQ(ConvertToWinePath(linuxPath), winePath) << linuxPath;
  }
}

}  // namespace
