// The one program a scenario runs: started inside a job object so that it and anything
// it launches in turn can be ended together, and none of them outlives the driver.
#pragma once

#include <windows.h>

#include <string>

struct ChildProcess {
  HANDLE process = nullptr;
  HANDLE job = nullptr;
  DWORD id = 0;
};

// Starts the UTF-16 command line as given; false with a reason in error.
bool StartChildProcess(const std::wstring& commandLine, ChildProcess* child, std::string* error);

bool IsChildRunning(const ChildProcess& child);

// Waits up to timeoutMs for the child to end; true with its exit code if it did.
bool WaitForChildExit(const ChildProcess& child, DWORD timeoutMs, DWORD* exitCode);

// Ends the child and everything in its job, waiting a bounded time for it to go.
void KillChildProcess(const ChildProcess& child);

void CloseChildProcess(ChildProcess* child);
