// The progress bar's position: done * 100 / total whatever the sizes, computed without
// the compiler's 64-bit division.
#include <gtest/gtest.h>
#include <stdint.h>

#include "extract/progress.h"

namespace {
// Past 4 GiB the bar still runs from 0 to 100, and never passes 100.
TEST(ProgressPosition, MeterPositionOfSizesPast4GiB) {
  const uint64_t k4GiB = uint64_t{1} << 32;
  const struct {
    uint64_t done, total;
    uint32_t position;
  } cases[] = {
      {0, 0, 0},
      {5, 10, 50},
      {1, 3, 33},
      {2, 3, 66},
      {99, 100, 99},
      {1000, 0xFFFFFFFE, 0},
      {0x7FFFFFFF, 0x80000000, 99},
      {0x00FFFFFF, 0x01000000, 99},
      {7, 1, 100},
      {k4GiB * 3, k4GiB, 100},
      {0xFFFFFFFF, 0xFFFFFFFF, 100},
      {k4GiB, k4GiB * 2, 50},
      {k4GiB + k4GiB / 2, k4GiB + k4GiB / 2, 100},
      {3 * (k4GiB / 4), k4GiB * 2, 37},
      {k4GiB * 5 - k4GiB / 8, k4GiB * 5, 97},
      {uint64_t{1} << 50, uint64_t{1} << 51, 50},
  };
  for (const auto& c : cases) EXPECT_EQ(MeterPosition(c.done, c.total), c.position) << c.done << " of " << c.total;
}
}  // namespace
