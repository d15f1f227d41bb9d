// fork/exec with captured stdout and stderr, a deadline and a process-group kill. After
// the program exits, whatever else of its group is left is killed too.
#include "bounded_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace {

constexpr int kDrainAfterExitMs = 300;

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// This process's environment with each NAME=VALUE of setEnv replacing or adding NAME.
std::vector<std::string> MergeEnvironment(const std::vector<std::string>& setEnv) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string variable = *entry;
    std::string name = variable.substr(0, variable.find('='));
    bool replaced = false;
    for (const std::string& change : setEnv) {
      replaced = replaced || change.substr(0, change.find('=')) == name;
    }
    if (!replaced) merged.push_back(variable);
  }
  merged.insert(merged.end(), setEnv.begin(), setEnv.end());
  return merged;
}

std::vector<char*> MakePointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  return pointers;
}

[[noreturn]] void ExecChild(char** argv, char** envp, int outFd, int errFd) {
  setpgid(0, 0);
  int nullFd = open("/dev/null", O_RDONLY);
  dup2(nullFd, STDIN_FILENO);
  dup2(outFd, STDOUT_FILENO);
  dup2(errFd, STDERR_FILENO);
  execvpe(argv[0], argv, envp);
  dprintf(STDERR_FILENO, "cannot run %s: %s\n", argv[0], std::strerror(errno));
  _exit(127);
}

// Waits up to waitMs for output on the open pipes (or simply waits when none is open),
// reads what is ready and closes a pipe at end of file.
void ReadReady(int* fds, std::string* sinks, int waitMs) {
  pollfd polls[2];
  nfds_t count = 0;
  int which[2];
  for (int i = 0; i < 2; ++i) {
    if (fds[i] < 0) continue;
    polls[count] = {fds[i], POLLIN, 0};
    which[count++] = i;
  }
  if (poll(count > 0 ? polls : nullptr, count, waitMs) <= 0) return;
  for (nfds_t p = 0; p < count; ++p) {
    if ((polls[p].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    char buffer[4096];
    ssize_t size = read(polls[p].fd, buffer, sizeof buffer);
    int i = which[p];
    if (size > 0) {
      sinks[i].append(buffer, static_cast<size_t>(size));
    } else if (size == 0 || errno != EINTR) {
      close(fds[i]);
      fds[i] = -1;
    }
  }
}

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

BoundedRun RunBounded(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv,
                      int timeoutMs) {
  BoundedRun run;
  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = MergeEnvironment(setEnv);
  std::vector<char*> argPointers = MakePointers(arguments);
  std::vector<char*> envPointers = MakePointers(environment);
  int outPipe[2];
  int errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) return run;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return run;
  }
  pid_t pid = fork();
  if (pid == 0) ExecChild(argPointers.data(), envPointers.data(), outPipe[1], errPipe[1]);
  close(outPipe[1]);
  close(errPipe[1]);
  int fds[2] = {outPipe[0], errPipe[0]};
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  setpgid(pid, pid);

  // The exited child stays a zombie until the end, which keeps its group id reserved
  // for the final kill of whatever else is left in the group.
  std::string sinks[2];
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool exited = false;
  while (!exited && MillisecondsUntil(deadline) > 0) {
    ReadReady(fds, sinks, std::min(50, MillisecondsUntil(deadline)));
    siginfo_t info = {};
    exited = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             info.si_pid == pid;
  }
  run.timedOut = !exited;
  if (run.timedOut) kill(-pid, SIGKILL);
  Clock::time_point drainEnd = Clock::now() + std::chrono::milliseconds(kDrainAfterExitMs);
  while ((fds[0] >= 0 || fds[1] >= 0) && MillisecondsUntil(drainEnd) > 0) {
    ReadReady(fds, sinks, MillisecondsUntil(drainEnd));
  }
  for (int fd : fds) {
    if (fd >= 0) close(fd);
  }
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitStatus = DecodeStatus(status);
  run.out = sinks[0];
  run.err = sinks[1];
  return run;
}
