// Timing for the benchmark programs: the best of several runs, which is the figure least
// disturbed by whatever else the machine does.
#pragma once

#include <chrono>

template <typename Body>
double BestSeconds(int runs, Body body) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    body();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  return best;
}
