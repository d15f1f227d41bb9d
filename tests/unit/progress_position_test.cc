// The progress bar's position: part * 100 / whole with a 64-bit product, whatever the
// sizes, computed without the compiler's 64-bit division.
#include <gtest/gtest.h>
#include <stdint.h>

#include "extract/progress.h"

namespace {
TEST(ProgressPosition, PercentIsTheQuotientOfTheFullProduct) {
  const struct {
    uint32_t part, whole;
  } cases[] = {
      {0, 1},          {1, 3},          {2, 3},           {50, 100},         {100, 100},
      {99, 100},       {42949673, 1},   {0xFFFFFFFF, 1},  {0xFFFFFFFF, 0xFFFFFFFF},
      {0xFFFFFFFF, 7}, {0x80000000, 3}, {123456789, 1000}, {1000, 0xFFFFFFFE},  {0x7FFFFFFF, 0x80000000},
  };
  for (const auto& c : cases) {
    uint32_t expected = static_cast<uint32_t>(uint64_t{c.part} * 100 / c.whole);
    EXPECT_EQ(Percent(c.part, c.whole), expected) << c.part << " of " << c.whole;
  }
}
// Past 4 GiB the bar still runs from 0 to 100 and never passes 100 while the total holds.
TEST(ProgressPosition, MeterPositionOfSizesPast4GiB) {
  const uint64_t k4GiB = uint64_t{1} << 32;
  const struct {
    uint64_t done, total;
    uint32_t position;
  } cases[] = {
      {0, 0, 0},
      {5, 10, 50},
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
