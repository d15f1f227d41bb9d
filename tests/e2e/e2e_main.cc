// The main of the end-to-end test programs: GoogleTest with the Wine test bed prepared
// before the first test and its wineserver stopped after the last.
#include <gtest/gtest.h>

#include "wine_bed.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new WineEnvironment);
  return RUN_ALL_TESTS();
}
