// Host heap bookkeeping for tests: how many LocalAlloc blocks are not yet freed.
#pragma once

#include <stddef.h>

size_t HostLocalBlocksInUse();
