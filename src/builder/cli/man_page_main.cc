// man_page_generator OUT VERSION: writes the manual page of tarvex-sfx (man_page.h) to
// OUT at build time.
#include <stdio.h>

#include "builder/cli/man_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: man_page_generator OUT VERSION\n", stderr);
    return 2;
  }
  const std::string page = ManPage(argv[2]);
  FILE* out = fopen(argv[1], "w");
  bool written = out && fwrite(page.data(), 1, page.size(), out) == page.size();
  if (!out || fclose(out) != 0 || !written) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
