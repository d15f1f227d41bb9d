// The ceiling is set from the process's present size in /proc/self/statm.
#include "unit/memory_limit.h"

#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

void LimitGrowthTo(size_t bytes) {
  unsigned long pages = 0;
  if (FILE* statm = fopen("/proc/self/statm", "r")) {
    if (fscanf(statm, "%lu", &pages) != 1) pages = 0;
    fclose(statm);
  }
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + bytes;
  setrlimit(RLIMIT_AS, &limit);
}
