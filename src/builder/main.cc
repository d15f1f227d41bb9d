// tarvex-sfx: makes self-extractors for Windows from ZIP archives, and checks them.
// Exit codes: 0 success, 1 failure, 2 usage.
#include <stdio.h>
#include <string.h>

#include "builder/stub_image.h"

namespace {
const char kUsage[] =
    "usage: tarvex-sfx [--help] [--version]\n"
    "\n"
    "Makes self-extracting archives for Windows from ZIP archives.\n"
    "\n"
    "options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and the size of the embedded stub, and exit\n";
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
    fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && !strcmp(argv[1], "--version")) {
    printf("tarvex-sfx %s (stub %zu bytes)\n", TARVEX_VERSION, StubImageSize);
    return 0;
  }
  fputs(kUsage, stderr);
  return 2;
}
