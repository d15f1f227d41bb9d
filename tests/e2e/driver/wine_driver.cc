// The Wine driver: runs one scenario file against a Win32 program and prints what it
// sees as a transcript on stdout, one flushed line at a time; diagnostics go to stderr.
// Exit code 0 when every step succeeded, 1 when one failed, 2 for a bad invocation.
// Usage: wine_driver.exe [--limit MS] SCENARIO_FILE
// --limit is the scenario's time limit (wait_limits.h); the test bed passes it, scaled to
// the machine.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "controls.h"
#include "scenario.h"
#include "target_hook.h"
#include "text_codec.h"
#include "user_input.h"
#include "wait_limits.h"
#include "window_report.h"
#include "window_watch.h"
#include "wine_drives.h"

namespace {

constexpr DWORD kDefaultLimitMs = 300000;
constexpr DWORD kPollMs = 20;
// After a first stretch of quick looks a control is read less often, so that a long wait
// does not slow down the program it waits for.
constexpr DWORD kQuickPollingMs = 2000;
constexpr DWORD kSlowPollMs = 250;

struct Session {
  ChildProcess child;
  WindowWatch watch;
  std::vector<HWND> shown;  // reported windows, oldest first
};

// The window commands act on: the last reported window that is still open, so that
// closing a message box hands the scenario back to the window beneath it.
HWND FindCurrentWindow(Session* session) {
  while (!session->shown.empty() && !IsWindow(session->shown.back())) session->shown.pop_back();
  return session->shown.empty() ? nullptr : session->shown.back();
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool ReadFile(const char* path, std::string* content) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content->append(buffer, count);
  std::fclose(file);
  return true;
}

bool PrintWindow(HWND window, const WindowView& view, std::string* error) {
  std::string iconName = "none";
  if (view.hasIconStatic && !NameWindowIcon(window, &iconName, error)) return false;
  for (const std::string& line : FormatWindowReport(view, iconName)) PrintLine(line);
  return true;
}

// A step's own bound in ms, or INFINITE when it gives none.
DWORD GetStepBoundMs(const Step& step) { return step.hasNumber ? step.number : INFINITE; }

bool WaitForWindow(const Step& step, Session* session, std::string* error) {
  HWND window = nullptr;
  WindowView view;
  std::string reason;
  bool expected = step.command == Command::kWindow;
  WaitOutcome outcome =
      WaitForNewWindow(&session->watch, GetStepBoundMs(step), &window, &view, &reason, error);
  if (outcome == WaitOutcome::kNoAnswer) return false;
  if (outcome == WaitOutcome::kNone) {
    PrintLine("no window");
    if (expected) *error = "no new window " + reason;
    return !expected;
  }
  session->shown.push_back(window);
  if (!PrintWindow(window, view, error)) return false;
  if (!expected) *error = "a window appeared within " + std::to_string(step.number) + " ms";
  return expected;
}

bool ReadText(HWND window, int id, std::string* text, std::string* error) {
  if (window == nullptr) {
    *error = "no open window";
    return false;
  }
  HWND control = FindControl(window, id);
  if (control == nullptr) {
    *error = "no control " + std::to_string(id);
    return false;
  }
  if (!ReadControlText(control, text)) {
    *error = "control " + std::to_string(id) + " did not answer";
    return false;
  }
  return true;
}

bool PrintControlText(Session* session, int id, std::string* error) {
  std::string text;
  if (!ReadText(FindCurrentWindow(session), id, &text, error)) return false;
  PrintLine("text " + std::to_string(id) + " " + QuoteText(text));
  return true;
}

// The font the control draws with, as the program itself sees it; "system" when the
// control has none of its own.
bool PrintControlFont(Session* session, int id, std::string* error) {
  HWND control = FindControl(FindCurrentWindow(session), id);
  if (control == nullptr) {
    *error = "no control " + std::to_string(id);
    return false;
  }
  LOGFONTW font;
  bool hasFont = false;
  if (!ReadControlFont(control, &font, &hasFont, error)) return false;
  if (!hasFont) {
    PrintLine("font " + std::to_string(id) + " system");
    return true;
  }
  font.lfFaceName[LF_FACESIZE - 1] = 0;
  PrintLine("font " + std::to_string(id) + " " + QuoteText(ConvertToUtf8(font.lfFaceName)) + " height " +
            std::to_string(font.lfHeight) + " charset " + std::to_string(font.lfCharSet));
  return true;
}

// Whether the control's text fits its box in its own font, measured as the control draws
// it: a button's or check box's on one line, beside the box's mark for a check box; a
// static's wrapped at its width. Prints "fits ID", or "clipped ID needs WxH has WxH".
bool PrintTextFit(Session* session, int id, std::string* error) {
  HWND control = FindControl(FindCurrentWindow(session), id);
  if (control == nullptr) {
    *error = "no control " + std::to_string(id);
    return false;
  }
  std::string utf8;
  LOGFONTW logFont;
  bool hasFont = false;
  if (!ReadControlText(control, &utf8) || !ReadControlFont(control, &logFont, &hasFont, error)) {
    if (error->empty()) *error = "control " + std::to_string(id) + " did not answer";
    return false;
  }
  std::wstring text = ConvertToWide(utf8);
  RECT box;
  GetClientRect(control, &box);
  wchar_t className[16] = {};
  GetClassNameW(control, className, 16);
  LONG style = GetWindowLongW(control, GWL_STYLE);
  bool isButton = lstrcmpiW(className, L"Button") == 0;
  bool isCheckBox = isButton && ((style & 0xF) == BS_AUTOCHECKBOX || (style & 0xF) == BS_CHECKBOX);
  int width = box.right - box.left, height = box.bottom - box.top;
  // A push button draws inside its edges; a check box's text starts after the mark.
  if (isCheckBox) width -= GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE) * 2;
  else if (isButton) width -= 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
  UINT format = DT_CALCRECT | ((style & SS_NOPREFIX) && !isButton ? DT_NOPREFIX : 0) |
                (isButton ? DT_SINGLELINE : DT_WORDBREAK);
  HDC dc = GetDC(control);
  HFONT font = hasFont ? CreateFontIndirectW(&logFont) : nullptr;
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  RECT need = {0, 0, width, 0};
  DrawTextW(dc, text.c_str(), -1, &need, format);
  SelectObject(dc, old);
  if (font) DeleteObject(font);
  ReleaseDC(control, dc);
  int needWidth = need.right - need.left, needHeight = need.bottom - need.top;
  if (needWidth <= width && needHeight <= height) {
    PrintLine("fits " + std::to_string(id));
  } else {
    PrintLine("clipped " + std::to_string(id) + " needs " + std::to_string(needWidth) + "x" +
              std::to_string(needHeight) + " has " + std::to_string(width) + "x" + std::to_string(height));
  }
  return true;
}

// The control's top left corner in its window's client area: "place ID X Y".
bool PrintControlPlace(Session* session, int id, std::string* error) {
  HWND window = FindCurrentWindow(session);
  HWND control = FindControl(window, id);
  if (control == nullptr) {
    *error = "no control " + std::to_string(id);
    return false;
  }
  RECT box;
  GetWindowRect(control, &box);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
  PrintLine("place " + std::to_string(id) + " " + std::to_string(box.left) + " " + std::to_string(box.top));
  return true;
}

// Polls the control until it shows the expected text; prints what it showed last. The
// wait ends early when the window closes, the program with it.
bool WaitForControlText(Session* session, int id, const std::string& expected, DWORD boundMs,
                        std::string* error) {
  StepWait wait = BeginStepWait(boundMs);
  std::string text;
  while (ReadText(FindCurrentWindow(session), id, &text, error) && text != expected && !IsStepWaitOver(wait)) {
    DWORD pollMs = GetTickCount() - wait.start < kQuickPollingMs ? kPollMs : kSlowPollMs;
    Sleep(std::min(pollMs, GetStepMsLeft(wait)));
  }
  if (!error->empty()) return false;
  PrintLine("text " + std::to_string(id) + " " + QuoteText(text));
  if (text == expected) return true;
  *error = "control " + std::to_string(id) + " did not show " + QuoteText(expected) + " " +
           DescribeStepBound(wait);
  return false;
}

// Sends a message to a control, shown or hidden, and prints what it answered.
bool SendToControl(Session* session, int id, UINT message, std::string* error) {
  HWND window = FindCurrentWindow(session);
  HWND control = window == nullptr ? nullptr : FindControl(window, id);
  if (control == nullptr) {
    *error = window == nullptr ? "no open window" : "no control " + std::to_string(id);
    return false;
  }
  DWORD_PTR result = 0;
  if (!SendBoundedMessage(control, message, 0, 0, &result)) {
    *error = "control " + std::to_string(id) + " did not answer";
    return false;
  }
  PrintLine("result " + std::to_string(id) + " " + std::to_string(static_cast<long long>(result)));
  return true;
}

// Reports again, as it looks now, the open window `below` places under the current one.
bool ReportAgain(Session* session, unsigned below, std::string* error) {
  std::vector<HWND> open;
  for (HWND window : session->shown) {
    if (IsWindow(window)) open.push_back(window);
  }
  if (below >= open.size()) {
    *error = "no open window " + std::to_string(below) + " below the current one";
    return false;
  }
  HWND window = open[open.size() - 1 - below];
  WindowView view;
  return ReadWindowView(window, &view, error) && PrintWindow(window, view, error);
}

bool WaitForExit(const Step& step, const Session& session, std::string* error) {
  StepWait wait = BeginStepWait(GetStepBoundMs(step));
  DWORD exitCode = 0;
  if (!WaitForChildExit(session.child, GetStepMsLeft(wait), &exitCode)) {
    PrintLine("exit timeout");
    *error = "the program did not end " + DescribeStepBound(wait);
    return false;
  }
  PrintLine("exit " + std::to_string(exitCode));
  return true;
}

bool ExecuteStep(const Step& step, Session* session, std::string* error) {
  int id = static_cast<int>(step.number);
  HWND current = FindCurrentWindow(session);
  switch (step.command) {
    case Command::kEnv:
      if (!SetEnvironmentVariableW(ConvertToWide(step.name).c_str(),
                                   step.hasText ? ConvertToWide(step.text).c_str() : nullptr) &&
          step.hasText) {
        *error = "cannot set " + step.name;
        return false;
      }
      return true;
    case Command::kDrive: return DefineRemovableDrive(step.name[0], step.hasText ? step.text : "", error);
    case Command::kStart:
      if (!StartChildProcess(ConvertToWide(step.text), &session->child, error)) return false;
      session->watch.processId = session->child.id;
      session->watch.process = session->child.process;
      return true;
    case Command::kWindow:
    case Command::kNoWindow: return WaitForWindow(step, session, error);
    case Command::kSetText: return SetControlText(current, id, step.text, error);
    case Command::kPress: return PressButton(current, id, error);
    case Command::kClick: return ClickWindow(current, step.hasNumber, id, error);
    case Command::kKey: return PressKey(current, step.number, error);
    case Command::kKeyDown: return HoldKey(current, step.number, true, error);
    case Command::kKeyUp: return HoldKey(current, step.number, false, error);
    case Command::kText: return PrintControlText(session, id, error);
    case Command::kFont: return PrintControlFont(session, id, error);
    case Command::kFits: return PrintTextFit(session, id, error);
    case Command::kPlace: return PrintControlPlace(session, id, error);
    case Command::kSend: return SendToControl(session, id, step.message, error);
    case Command::kReport: return ReportAgain(session, step.number, error);
    case Command::kWaitText: return WaitForControlText(session, id, step.text, step.boundMs, error);
    case Command::kClose: return PressCloseBox(current, error);
    case Command::kSleep: Sleep(step.number); return true;
    case Command::kExit: return WaitForExit(step, *session, error);
  }
  return false;
}

int RunScenario(const std::vector<Step>& steps) {
  Session session;
  int status = 0;
  for (const Step& step : steps) {
    std::string error;
    if (!ExecuteStep(step, &session, &error)) {
      std::fprintf(stderr, "wine_driver: line %d: %s\n", step.line, error.c_str());
      status = 1;
      break;
    }
  }
  RemoveTargetHooks();
  if (IsChildRunning(session.child)) PrintLine("killed");
  KillChildProcess(session.child);
  CloseChildProcess(&session.child);
  return status;
}

// Reads an optional "--limit MS"; *next is left at the argument after it.
bool ParseOptions(int argc, char** argv, int* next, DWORD* limitMs) {
  if (argc < 3 || std::strcmp(argv[1], "--limit") != 0) return true;
  char* end = nullptr;
  *limitMs = std::strtoul(argv[2], &end, 10);
  *next = 3;
  return *argv[2] != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  int next = 1;
  DWORD limitMs = kDefaultLimitMs;
  if (!ParseOptions(argc, argv, &next, &limitMs) || next + 1 != argc) {
    std::fprintf(stderr, "usage: wine_driver.exe [--limit MS] SCENARIO_FILE\n");
    return 2;
  }
  SetScenarioLimit(limitMs);
  std::string content;
  if (!ReadFile(argv[next], &content)) {
    std::fprintf(stderr, "wine_driver: cannot read %s\n", argv[next]);
    return 2;
  }
  std::vector<Step> steps;
  std::string error;
  if (!ParseScenario(content, &steps, &error)) {
    std::fprintf(stderr, "wine_driver: %s\n", error.c_str());
    return 2;
  }
  return RunScenario(steps);
}
