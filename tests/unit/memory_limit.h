// A ceiling on how far a test process may still grow, for the child of a death test that
// checks that work stays bounded: an allocation past it fails with std::bad_alloc.
#pragma once

#include <stddef.h>

// Limits the address space to what the process uses now plus `bytes`.
void LimitGrowthTo(size_t bytes);
