// The simple uppercase mapping of every Unicode character that has one, generated at
// build time from the Unicode Character Database. Sorted by code, each code once.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct CasePair {
  uint32_t code;
  uint32_t upper;
};

extern const CasePair kUpperCasePairs[];
extern const size_t kUpperCasePairCount;
