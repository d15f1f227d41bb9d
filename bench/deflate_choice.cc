// Which Deflate compressor the builder uses for folders: zlib -9, libdeflate 9 and 12,
// and zopfli, each file compressed on its own and kept stored when that is smaller, on
// examples/demo and a generated 10 MB tree (text, source-like lines, tables, random).
// Prints total size, ratio to zlib -9 and time. Usage: deflate_choice [demo folder]
#include <stdio.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <libdeflate.h>
#include <zopfli/zopfli.h>

#include "bench_timer.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Compress = std::function<size_t(const Bytes&)>;

// Measures, for each of four Deflate compressors, the total size a set of files would take with
// each file compressed on its own and counted at its stored size when Deflate does not shrink it,
// plus the best time over a few rounds. main builds two file sets, a folder read from disk and a
// generated tree, and passes each to Compare. Compare runs the candidates in order, and the first
// one's total is the base of the ratio column. Each compressor takes a whole buffer and returns
// only the compressed length; the output itself is thrown away.
size_t WithZlib(const Bytes& data) {
  z_stream z{};
  // Window bits of -15 ask for raw Deflate with no zlib header or trailer, the same format the
  // other candidates produce.
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  // deflateBound sizes the buffer so that one deflate call with Z_FINISH can finish the stream,
  // which makes total_out its full length.
  Bytes out(deflateBound(&z, data.size()));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  size_t size = z.total_out;
  deflateEnd(&z);
  return size;
}

Compress WithLibdeflate(int level) {
  return [level](const Bytes& data) {
    // A compressor is made and freed on every call, so its setup time is part of each measured
    // round.
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    Bytes out(libdeflate_deflate_compress_bound(c, data.size()));
    size_t size = libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size());
    libdeflate_free_compressor(c);
    return size;
  };
}

size_t WithZopfli(const Bytes& data) {
  ZopfliOptions options;
  ZopfliInitOptions(&options);  // 15 iterations, its default
  unsigned char* out = nullptr;
  size_t size = 0;
  // Zopfli allocates the output itself, which is why it is released with free below.
  ZopfliCompress(&options, ZOPFLI_FORMAT_DEFLATE, data.data(), data.size(), &out, &size);
  free(out);
  return size;
}

std::vector<Bytes> ReadTree(const std::string& folder) {
  std::vector<Bytes> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

std::vector<Bytes> GenerateTree() {
  std::mt19937 random(1234);
  std::vector<std::string> words;
  for (int i = 0; i < 5000; ++i) {
    std::string word;
    for (int n = 2 + static_cast<int>(random() % 8); n > 0; --n) word += static_cast<char>('a' + random() % 26);
    words.push_back(word);
  }
  // Word frequencies fall off like those of natural text.
  std::vector<double> weights;
  // Weights of 1/(i+1) make word 0 twice as likely as word 1 and ten times as likely as word 9.
  for (size_t i = 0; i < words.size(); ++i) weights.push_back(1.0 / (i + 1));
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  std::vector<Bytes> files;
  // Forty text files of just over 100,000 bytes; about one word in twelve ends a line with ".\n".
  for (int f = 0; f < 40; ++f) {
    std::string text;
    while (text.size() < 100000) text += words[pick(random)] + (random() % 12 ? " " : ".\n");
    files.emplace_back(text.begin(), text.end());
  }
  for (int f = 0; f < 100; ++f) {
    std::string source;
    for (int line = 0; source.size() < 30000; ++line)
      source += "  if (" + words[pick(random)] + "[" + std::to_string(line % 64) + "] != " +
                std::to_string(random() % 1000) + ") return " + words[pick(random)] + "(" + std::to_string(line) + ");\n";
    files.emplace_back(source.begin(), source.end());
  }
  for (int f = 0; f < 10; ++f) {
    Bytes table;
    // Each row appends four 32-bit little-endian values, 16 bytes, so a table stops after 12,500
    // rows at 200,000 bytes.
    for (uint32_t row = 0; table.size() < 200000; ++row)
      for (uint32_t value : {row, row * 3 + f, static_cast<uint32_t>(random() % 256), 0x3F800000u})
        for (int b = 0; b < 4; ++b) table.push_back(static_cast<uint8_t>(value >> (8 * b)));
    files.push_back(table);
  }
  for (int f = 0; f < 2; ++f) {
    // Random bytes do not shrink, so these two files are counted at their stored size by every
    // candidate.
    Bytes noise(500000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    files.push_back(noise);
  }
  return files;
}

void Compare(const char* title, const std::vector<Bytes>& files) {
  size_t input = 0;
  for (const Bytes& f : files) input += f.size();
  printf("%s: %zu files, %zu bytes\n", title, files.size(), input);
  struct Candidate {
    const char* name;
    Compress compress;
    int rounds;
  } candidates[] = {
      {"zlib -9", WithZlib, 3},
      {"libdeflate 9", WithLibdeflate(9), 3},
      {"libdeflate 12", WithLibdeflate(12), 3},
      {"zopfli (15 iterations)", WithZopfli, 1},
  };
  size_t zlibTotal = 0;
  for (const Candidate& c : candidates) {
    size_t total = 0;
    // The time is the fastest round, while total keeps the last round's sum; the compressors are
    // deterministic, so every round gives the same total.
    double seconds = BestSeconds(c.rounds, [&] {
      total = 0;
      for (const Bytes& f : files) {
        // Empty files count as zero bytes without calling the compressor.
        size_t size = f.empty() ? 0 : c.compress(f);
        total += size < f.size() ? size : f.size();  // stored when Deflate does not shrink it
      }
    });
    if (!zlibTotal) zlibTotal = total;
    printf("  %-24s %10zu bytes  %6.3f of zlib -9  %8.3f s  %7.2f MB/s\n", c.name, total,
           static_cast<double>(total) / zlibTotal, seconds, input / seconds / 1e6);
  }
}
}  // namespace

int main(int argc, char** argv) {
  // With no argument the folder comes from TARVEX_DEMO_FOLDER, set at build time.
  std::string demo = argc > 1 ? argv[1] : TARVEX_DEMO_FOLDER;
  Compare(demo.c_str(), ReadTree(demo));
  Compare("generated tree", GenerateTree());
  return 0;
}
