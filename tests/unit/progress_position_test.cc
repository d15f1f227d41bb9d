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
}  // namespace
