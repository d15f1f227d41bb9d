// Requests to driver_hook.dll: the WH_GETMESSAGE hook is put on a target thread once;
// each request is a registered message posted to the thread or window, answered by the
// hook setting one of the named events the driver made for that request.
#include "target_hook.h"

#include <map>
#include <vector>

#include "hook_protocol.h"
#include "wait_limits.h"

namespace {

struct HookState {
  HMODULE module = nullptr;
  HOOKPROC procedure = nullptr;
  std::map<DWORD, HHOOK> hooks;  // by target thread
  DWORD nextSequence = 1;
};

HookState& GetHookState() {
  static HookState state;
  return state;
}

// driver_hook.dll lies next to wine_driver.exe.
bool LoadHookModule(HookState* state, std::string* error) {
  if (state->procedure != nullptr) return true;
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  while (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/') --length;
  lstrcpynW(path + length, L"driver_hook.dll", MAX_PATH - static_cast<int>(length));
  state->module = LoadLibraryW(path);
  if (state->module != nullptr) {
    state->procedure = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(state->module, "DriverGetMessageHook")));
  }
  if (state->procedure == nullptr) {
    *error = "cannot load driver_hook.dll next to the driver";
    return false;
  }
  return true;
}

bool HookThread(HookState* state, DWORD threadId, std::string* error) {
  if (state->hooks.count(threadId) != 0) return true;
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, state->procedure, state->module, threadId);
  if (hook == nullptr) {
    *error = "SetWindowsHookEx failed with error " + std::to_string(GetLastError());
    return false;
  }
  state->hooks[threadId] = hook;
  return true;
}

enum class Reply { kAnswered, kProcessEnded, kFailed };

// After a failed hook: true once the thread has ended (or was gone already), false if it
// still lives at the scenario's limit.
bool WaitForThreadEnd(DWORD threadId) {
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
  if (thread == nullptr) return true;
  bool ended = WaitForSingleObject(thread, GetScenarioMsLeft()) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

// Posts the request (to the window if there is one, else to the thread) and waits for
// one of answerCount answers; *answer tells which.
// A request with a larger answer gets a reply area of replySize bytes, copied to replyData.
Reply Ask(const TargetThread& target, HWND window, const wchar_t* messageName, int answerCount,
          int* answer, std::string* error, DWORD argument = 0, void* replyData = nullptr, DWORD replySize = 0) {
  HookState& state = GetHookState();
  if (target.threadId == 0) return Reply::kProcessEnded;  // its window was already gone
  if (!LoadHookModule(&state, error)) return Reply::kFailed;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, target.processId);
  if (process == nullptr) return Reply::kProcessEnded;
  // Input that ends the program (a press of Close) may end its thread before the first
  // hook is put on it: the hook then fails, and that is no failure of the step.
  if (!HookThread(&state, target.threadId, error)) {
    CloseHandle(process);
    if (!WaitForThreadEnd(target.threadId)) return Reply::kFailed;
    error->clear();
    return Reply::kProcessEnded;
  }

  DWORD sequence = RequestSequence(state.nextSequence++);
  std::vector<HANDLE> waits;
  for (int i = 0; i < answerCount; ++i) {
    wchar_t name[80];
    FormatReplyEventName(GetCurrentProcessId(), sequence, i, name);
    waits.push_back(CreateEventW(nullptr, TRUE, FALSE, name));
  }
  waits.push_back(process);
  HANDLE area = nullptr;
  void* view = nullptr;
  if (replySize != 0) {
    wchar_t name[80];
    FormatReplyAreaName(GetCurrentProcessId(), sequence, name);
    area = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, replySize, name);
    view = area ? MapViewOfFile(area, FILE_MAP_READ, 0, 0, replySize) : nullptr;
  }
  UINT message = RegisterWindowMessageW(messageName);
  WPARAM request = sequence | static_cast<WPARAM>(argument) << 16;
  BOOL posted = window == nullptr
                    ? PostThreadMessageW(target.threadId, message, request, GetCurrentProcessId())
                    : PostMessageW(window, message, request, GetCurrentProcessId());
  DWORD postError = posted ? 0 : GetLastError();
  StepWait wait = BeginStepWait(INFINITE);
  DWORD outcome = posted ? WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE,
                                                  GetStepMsLeft(wait))
                         : WAIT_FAILED;
  bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  for (HANDLE handle : waits) CloseHandle(handle);
  if (view != nullptr) {
    CopyMemory(replyData, view, replySize);
    UnmapViewOfFile(view);
  }
  if (area != nullptr) CloseHandle(area);
  if (outcome < WAIT_OBJECT_0 + static_cast<DWORD>(answerCount)) {
    *answer = static_cast<int>(outcome - WAIT_OBJECT_0);
    return Reply::kAnswered;
  }
  if (ended) return Reply::kProcessEnded;
  *error = posted ? "the program did not answer " + DescribeStepBound(wait)
                  : "PostMessage failed with error " + std::to_string(postError);
  return Reply::kFailed;
}

}  // namespace

TargetThread FindTargetThread(HWND window) {
  TargetThread target;
  target.threadId = GetWindowThreadProcessId(window, &target.processId);
  return target;
}

bool WaitForPostedInput(const TargetThread& target, std::string* error) {
  // The second barrier also covers what the program posted to itself while handling
  // the input, such as the WM_CHAR that TranslateMessage makes from a WM_KEYDOWN.
  for (int round = 0; round < 2; ++round) {
    int answer = 0;
    Reply reply = Ask(target, nullptr, kBarrierMessageName, 1, &answer, error);
    if (reply == Reply::kFailed) return false;
    if (reply == Reply::kProcessEnded) return true;
  }
  return true;
}

bool NameWindowIcon(HWND window, std::string* name, std::string* error) {
  static const char* const kNames[kIconAnswerCount] = {"none",    "error", "question",
                                                       "warning", "information", "other"};
  int answer = 0;
  Reply reply = Ask(FindTargetThread(window), window, kIconQueryMessageName, kIconAnswerCount,
                    &answer, error);
  if (reply == Reply::kFailed) return false;
  if (reply == Reply::kProcessEnded) {
    *error = "the program ended";
    return false;
  }
  *name = kNames[answer];
  return true;
}

bool ReadControlFont(HWND control, LOGFONTW* font, bool* hasFont, std::string* error) {
  int answer = 0;
  *font = LOGFONTW();
  Reply reply = Ask(FindTargetThread(control), control, kFontQueryMessageName, 2, &answer, error, 0, font,
                    sizeof *font);
  if (reply == Reply::kFailed) return false;
  if (reply == Reply::kProcessEnded) {
    *error = "the program ended";
    return false;
  }
  *hasFont = answer == 0;
  return true;
}

bool SetTargetKeyState(HWND window, unsigned virtualKey, bool down, std::string* error) {
  int answer = 0;
  Reply reply = Ask(FindTargetThread(window), nullptr, kKeyStateMessageName, 1, &answer, error,
                    (virtualKey & 0xFF) << 1 | (down ? 1 : 0));
  if (reply == Reply::kFailed) return false;
  if (reply == Reply::kProcessEnded) {
    *error = "the program ended";
    return false;
  }
  return true;
}

void RemoveTargetHooks() {
  HookState& state = GetHookState();
  for (const auto& entry : state.hooks) UnhookWindowsHookEx(entry.second);
  state.hooks.clear();
}
