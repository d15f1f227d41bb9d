// Writes a seed corpus for walk_fuzz: small archives of the test ZIP writer with every
// kind of record the walk meets (folders, stored and deflated entries, data descriptors,
// traditional encryption with the password "pw", extra fields, a comment, the spanning
// markers). Usage: walk_fuzz_seeds <folder>
#include <stdio.h>

#include <string>
#include <vector>

#include "unit/zip_writer.h"

namespace {
std::string Text(size_t n) {
  std::string text;
  for (size_t i = 0; text.size() < n; ++i) text += "entry " + std::to_string(i % 17) + " of the seed\n";
  text.resize(n);
  return text;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && written;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: walk_fuzz_seeds <folder>\n");
    return 2;
  }
  TestEntry streamed = MakeEntry("d/streamed.txt", Text(3000));
  streamed.flags = 8;
  streamed.descriptor = true;
  TestEntry extra = MakeEntry("extra.bin", std::string(300, '\x01'), 0);
  extra.extra = {0x55, 0x54, 0x05, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
  TestArchiveOptions commented;
  commented.comment = "seed comment";
  TestArchiveOptions marked;
  marked.prefix = {0x50, 0x4B, 0x30, 0x30};

  std::vector<std::vector<uint8_t>> seeds = {
      MakeZip({MakeEntry("a.txt", "alpha")}),
      MakeZip({MakeEntry("d/", "", 0), MakeEntry("d/stored.txt", Text(5000), 0), MakeEntry("d/z.txt", Text(9000))},
              commented),
      MakeZip({streamed, extra}, marked),
      MakeZip({EncryptedEntry("secret.txt", Text(2500), "pw"), MakeEntry("after.txt", "after")}),
      MakeZip({MakeEntry("big.txt", Text(70000))}),
  };
  for (size_t i = 0; i < seeds.size(); ++i) {
    std::string path = std::string(argv[1]) + "/seed-" + std::to_string(i) + ".zip";
    if (!Write(path, seeds[i])) {
      fprintf(stderr, "walk_fuzz_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
