// Threads take the next item under one lock and mark it done; the caller waits for each
// item in turn. Items run at most two per thread ahead of the one taken, so that a slow
// item does not leave every finished one after it held in memory.
#include "builder/base/ordered_work.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

bool RunInOrder(size_t count, int threads, const std::function<void(size_t item, int thread)>& work,
                const std::function<bool(size_t item)>& take) {
  if (threads <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      work(i, 0);
      if (!take(i)) return false;
    }
    return true;
  }
  const size_t ahead = 2 * static_cast<size_t>(threads);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> done(count);
  size_t next = 0, taken = 0;
  bool stop = false;
  auto worker = [&](int thread) {
    for (;;) {
      size_t item;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stop || next >= count || next < taken + ahead; });
        if (stop || next >= count) return;
        item = next++;
      }
      work(item, thread);
      {
        std::lock_guard<std::mutex> lock(mutex);
        done[item] = 1;
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker, t);
  bool ok = true;
  for (size_t i = 0; i < count && ok; ++i) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return done[i] != 0; });
    }
    ok = take(i);
    {
      std::lock_guard<std::mutex> lock(mutex);
      taken = i + 1;
      stop = !ok;
    }
    changed.notify_all();
  }
  for (std::thread& thread : pool) thread.join();
  return ok;
}
