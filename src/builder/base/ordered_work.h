// Work on a list of items over several threads, with the results taken in the list's
// order on the calling thread: what a thread makes of item i never depends on when it
// ran, so the taken sequence is the same for any number of threads.
#pragma once

#include <stddef.h>

#include <functional>

// work(item, thread) runs on one of `threads` threads (0 .. threads-1), at most a few items
// ahead of the one being taken; take(item) runs on the calling thread in item order, each
// after its work, and false from it stops the rest. With one thread all runs on the caller's.
// False when a take returned false.
bool RunInOrder(size_t count, int threads, const std::function<void(size_t item, int thread)>& work,
                const std::function<bool(size_t item)>& take);
