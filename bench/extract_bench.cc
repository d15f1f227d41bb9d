// Extraction speed of the whole program: about 100 MB of mixed files (random, text-like,
// repetitive) zipped by Info-ZIP `zip -6`, made into a self-extractor, then extracted by
// `tarvex-sfx extract` and by Info-ZIP `unzip` (and 7z and bsdtar when installed) into
// fresh folders. Prints each tool's best time of several rounds and its ratio to ours.
// Usage: extract_bench [work folder, default /tmp]
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_timer.h"

namespace {
const int kRounds = 3;

struct Tool {
  std::string name;
  std::string command;  // "%o" is the output folder
  double best = 1e30;
};

bool Installed(const char* program) {
  return system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

bool Run(const std::string& command) { return system(command.c_str()) == 0; }

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> RandomBytes(size_t n, std::mt19937* random) {
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>((*random)());
  return bytes;
}

// Runs of one byte and copies of earlier stretches: tables, images, logs.
std::vector<uint8_t> Repetitive(size_t n, std::mt19937* random) {
  std::vector<uint8_t> bytes;
  while (bytes.size() < n) {
    size_t length = 16 + (*random)() % 4000;
    if (bytes.size() > 40000 && (*random)() % 2) {
      size_t from = bytes.size() - 1 - (*random)() % 32000;
      for (size_t i = 0; i < length; ++i) bytes.push_back(bytes[from + i]);
    } else {
      bytes.insert(bytes.end(), length, static_cast<uint8_t>((*random)() % 8));
    }
  }
  bytes.resize(n);
  return bytes;
}

// About 100 MB: 30 MB random in 6 files, 40 MB text in 400 files below 20 folders,
// 30 MB repetitive in 10 files.
size_t MakeData(const std::string& folder) {
  std::mt19937 random(2024);
  size_t total = 0;
  auto add = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    Write(folder + "/" + name, bytes);
    total += bytes.size();
  };
  for (int i = 0; i < 6; ++i) add("random/r" + std::to_string(i) + ".bin", RandomBytes(5 << 20, &random));
  for (int i = 0; i < 400; ++i)
    add("text/d" + std::to_string(i % 20) + "/t" + std::to_string(i) + ".txt", TextLike(100 << 10, &random));
  for (int i = 0; i < 10; ++i) add("repeat/p" + std::to_string(i) + ".dat", Repetitive(3 << 20, &random));
  return total;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.replace(at, what.size(), with);
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  std::string base = argc > 1 ? argv[1] : "/tmp";
  std::string work = base + "/tarvex-extract-bench-XXXXXX";
  if (!mkdtemp(work.data())) {
    fprintf(stderr, "extract_bench: cannot make a folder in %s\n", base.c_str());
    return 1;
  }
  if (!Installed("zip") || !Installed("unzip")) {
    fprintf(stderr, "extract_bench: Info-ZIP zip and unzip are needed\n");
    return 1;
  }
  const std::string sfx = TARVEX_SFX_PATH;
  size_t total = MakeData(work + "/data");
  if (!Run("cd '" + work + "/data' && zip -6 -r -q -X ../data.zip .") ||
      !Run("'" + sfx + "' build -o '" + work + "/data.exe' '" + work + "/data.zip' >/dev/null")) {
    fprintf(stderr, "extract_bench: cannot make the archive or the self-extractor in %s\n", work.c_str());
    return 1;
  }
  printf("%.1f MB in 416 files; zip -6: %.1f MB; self-extractor built and verified\n", total / 1e6,
         std::filesystem::file_size(work + "/data.zip") / 1e6);

  std::vector<Tool> tools = {
      {"tarvex-sfx extract", "'" + sfx + "' extract '" + work + "/data.exe' -d %o --overwrite >/dev/null"},
      {"unzip", "unzip -q -o '" + work + "/data.zip' -d %o"},
  };
  if (Installed("7z")) tools.push_back({"7z x", "7z x -y -o%o '" + work + "/data.zip' >/dev/null"});
  if (Installed("bsdtar")) tools.push_back({"bsdtar -x", "mkdir -p %o && bsdtar -xf '" + work + "/data.zip' -C %o"});

  // Rounds interleave the tools, so that all of them meet the same noise.
  for (int round = 0; round < kRounds; ++round) {
    for (size_t t = 0; t < tools.size(); ++t) {
      std::string out = work + "/out-" + std::to_string(t);
      std::filesystem::remove_all(out);
      std::string command = Replace(tools[t].command, "%o", "'" + out + "'");
      bool ok = true;
      double seconds = BestSeconds(1, [&] { ok = Run(command); });
      if (!ok) {
        fprintf(stderr, "extract_bench: %s failed\n", tools[t].name.c_str());
        return 1;
      }
      if (seconds < tools[t].best) tools[t].best = seconds;
    }
  }
  bool same = Run("diff -r -q '" + work + "/data' '" + work + "/out-0' >/dev/null && diff -r -q '" + work +
                  "/out-0' '" + work + "/out-1' >/dev/null");
  printf("output of tarvex-sfx %s\n", same ? "identical to the input and to unzip's" : "DIFFERS");

  printf("%-20s %9s %9s %22s\n", "tool", "seconds", "MB/s", "time / tarvex-sfx time");
  for (const Tool& tool : tools)
    printf("%-20s %9.3f %9.1f %22.2f\n", tool.name.c_str(), tool.best, total / 1e6 / tool.best,
           tool.best / tools[0].best);
  std::filesystem::remove_all(work);
  return same ? 0 : 1;
}
