// Writes a seed corpus for inflate_fuzz: raw Deflate streams of zlib at every level and
// strategy over a few kinds of data, so that fuzzing starts from valid stored, fixed and
// dynamic blocks. Usage: inflate_fuzz_seeds <folder>
#include <stdio.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "unit/raw_deflate.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: inflate_fuzz_seeds <folder>\n");
    return 2;
  }
  std::mt19937 random(7);
  std::vector<std::vector<uint8_t>> kinds(3);
  const char* words[] = {"deflate ", "window ", "the ", "archive ", "a ", "code\n"};
  while (kinds[0].size() < 6000) {
    const char* word = words[random() % 6];
    kinds[0].insert(kinds[0].end(), word, word + std::string(word).size());
  }
  for (int i = 0; i < 3000; ++i) kinds[1].push_back(static_cast<uint8_t>(random()));
  for (int i = 0; i < 9000; ++i) kinds[2].push_back(static_cast<uint8_t>(i / 300));
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  int count = 0;
  for (size_t kind = 0; kind < kinds.size(); ++kind) {
    for (int level : {0, 1, 6, 9}) {
      for (int strategy : strategies) {
        std::vector<uint8_t> stream = RawDeflate(kinds[kind].data(), kinds[kind].size(), level, strategy);
        std::string path = std::string(argv[1]) + "/seed-" + std::to_string(count++);
        FILE* file = fopen(path.c_str(), "wb");
        if (!file || fwrite(stream.data(), 1, stream.size(), file) != stream.size()) return 1;
        fclose(file);
      }
    }
  }
  return 0;
}
