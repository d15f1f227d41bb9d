// Running a Linux program for a test with a hard time limit: it gets its own process
// group, its output is captured, and on timeout the whole group is killed, so neither a
// hung program nor anything it started can stall or outlive the test.
#pragma once

#include <string>
#include <vector>

struct BoundedRun {
  int exitStatus = -1;  // exit code, 128 + signal if killed by one, -1 if it never ran
  std::string out;
  std::string err;
  bool timedOut = false;
};

// Runs argv (looked up in PATH) with setEnv ("NAME=VALUE") added to this environment.
// Output left in a pipe by a daemon it started is read only briefly after it exits.
BoundedRun RunBounded(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv,
                      int timeoutMs);
