// Reads TARVEX_TIME_SCALE once, the factor every time limit of the end-to-end tests is
// multiplied by: the scenarios' limit, the Wine commands' and tools' bounds, and the
// tests' own waits for something to show.
#include "time_scale.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double ReadTimeScale() {
  const char* text = std::getenv("TARVEX_TIME_SCALE");
  if (text == nullptr || *text == '\0') return 1.0;
  char* end = nullptr;
  double scale = std::strtod(text, &end);
  if (*end != '\0' || !std::isfinite(scale) || scale <= 0.0) {
    std::fprintf(stderr, "TARVEX_TIME_SCALE must be a positive number, not \"%s\"\n", text);
    std::exit(2);
  }
  return scale;
}

}  // namespace

double GetTimeScale() {
  static const double scale = ReadTimeScale();
  return scale;
}

int ScaleMs(int ms) {
  double scaled = std::ceil(ms * GetTimeScale());
  return scaled < INT_MAX ? static_cast<int>(scaled) : INT_MAX;
}
