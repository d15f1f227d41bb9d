// Starts the scenario's program suspended, puts it in a kill-on-close job before it runs
// a single instruction, and ends the whole job on request.
#include "child_process.h"

#include <vector>

namespace {

// Bounds the wait after termination, so KillChildProcess returns even if the process lingers.
constexpr DWORD kKillWaitMs = 5000;

HANDLE CreateKillOnCloseJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  // When the last handle to the job closes, every process in it ends, including any the program
  // started itself.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

}  // namespace

bool StartChildProcess(const std::wstring& commandLine, ChildProcess* child, std::string* error) {
  // CreateProcessW may write into its command line, so it gets a writable copy with a terminating
  // null.
  std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  // With no application name, the program is the command line's first token.
  if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &info)) {
    *error = "CreateProcess failed with error " + std::to_string(GetLastError());
    return false;
  }
  child->process = info.hProcess;
  child->id = info.dwProcessId;
  child->job = CreateKillOnCloseJob();
  // If the job can't be made or assigned, job stays null and the child runs outside it. Killing
  // then relies on TerminateProcess alone.
  if (child->job != nullptr && !AssignProcessToJobObject(child->job, info.hProcess)) {
    CloseHandle(child->job);
    child->job = nullptr;
  }
  // Resumes only after the job assignment. The thread handle is not needed afterwards.
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  return true;
}

bool IsChildRunning(const ChildProcess& child) {
  // A zero timeout polls. A null process counts as not running.
  return child.process != nullptr && WaitForSingleObject(child.process, 0) == WAIT_TIMEOUT;
}

bool WaitForChildExit(const ChildProcess& child, DWORD timeoutMs, DWORD* exitCode) {
  // Returns false on timeout or a failed wait, and exitCode is then left untouched.
  if (WaitForSingleObject(child.process, timeoutMs) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(child.process, exitCode) != FALSE;
}

void KillChildProcess(const ChildProcess& child) {
  // The job is ended first to take down the whole tree. The process itself is then ended for the
  // case of no job.
  if (child.job != nullptr) TerminateJobObject(child.job, 1);
  if (child.process != nullptr) {
    TerminateProcess(child.process, 1);
    WaitForSingleObject(child.process, kKillWaitMs);
  }
}

void CloseChildProcess(ChildProcess* child) {
  if (child->process != nullptr) CloseHandle(child->process);
  // Afterwards *child is reset to a default-constructed ChildProcess.
  if (child->job != nullptr) CloseHandle(child->job);
  *child = ChildProcess();
}
