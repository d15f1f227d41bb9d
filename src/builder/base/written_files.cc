// Removing a build's files: remove() takes files and empty folders alike; a folder that
// holds other files as well stays. Every path of a living WrittenFiles is also in one
// process-wide list that the SIGINT and SIGTERM handler removes, the last first, before
// the signal ends the process as it would have without the handler.
#include "builder/base/written_files.h"

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <list>

namespace {
// A list, so that the strings the handler reads never move while it runs.
std::list<std::string> interruptList;
const char* (*interruptPendingFile)();
bool handlerInstalled;

void RemoveForInterrupt(const char* path) {
  if (unlink(path) != 0) rmdir(path);
}

void OnInterrupt(int signalNumber) {
  if (interruptPendingFile) {
    if (const char* pending = interruptPendingFile()) RemoveForInterrupt(pending);
  }
  for (auto path = interruptList.rbegin(); path != interruptList.rend(); ++path) RemoveForInterrupt(path->c_str());
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Runs `change` with SIGINT and SIGTERM held back, the handler installed first.
template <typename Change>
void WithInterruptsHeld(Change change) {
  sigset_t held, previous;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  sigprocmask(SIG_BLOCK, &held, &previous);
  if (!handlerInstalled) {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    handlerInstalled = true;
  }
  change();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void Forget(const std::vector<std::string>& paths) {
  WithInterruptsHeld([&] {
    for (const std::string& path : paths) {
      auto found = std::find(interruptList.rbegin(), interruptList.rend(), path);
      if (found != interruptList.rend()) interruptList.erase(std::next(found).base());
    }
  });
}
}  // namespace

void WrittenFiles::Add(const std::string& path) {
  paths_.push_back(path);
  WithInterruptsHeld([&] { interruptList.push_back(path); });
}

void WrittenFiles::Keep() {
  Forget(paths_);
  paths_.clear();
}

WrittenFiles::~WrittenFiles() {
  for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) remove(path->c_str());
  Forget(paths_);
}

void RemoveOnInterruptToo(const char* (*pendingFile)()) {
  WithInterruptsHeld([&] { interruptPendingFile = pendingFile; });
}
