// The whole program against other unzip programs, on a tree like a software release:
// about 16,000 files in 400 folders, most of them small, text and binary, and a few
// large ones, about 300 MB in all, generated the same way on every run and zipped by
// Info-ZIP `zip -6`. Two races: extraction (`tarvex-sfx extract` against unzip, 7z and
// bsdtar, each into a fresh folder) and the test of every entry (`tarvex-sfx verify`
// against `unzip -t` and `7z t`), each of ours on every processor and with -j 1; then the
// build of a self-extractor from the tree against `zip -r -9` of it. Rounds take the
// programs in turn, so that all of them meet the same noise; each program's median is
// printed with our ratio to the fastest other program.
// With --aes, one race instead: the same tree built from the folder without a password
// and with AES-256, extracted by `tarvex-sfx extract` and, when WINEPREFIX names a Wine
// prefix (scripts/wine_env.sh makes one), by the self-extractor itself under Wine in
// silent mode; the ratio AES / plain is printed for each.
// Every AES file has a salt of its own, so each costs one key derivation (PBKDF2, 1000
// rounds of HMAC-SHA1) whatever its size: --no-small leaves the 16,000 small files out
// and shows the cost per byte alone.
// Usage: extract_bench [--rounds N] [--scale F] [--keep] [--aes] [--no-small] [work folder, default /tmp]
// (--keep leaves the tree, the archive and the self-extractor in the work folder).
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_timer.h"

namespace {
struct Settings {
  int rounds = 5;
  double scale = 1.0;  // the number and sizes of files, 1.0 for the full tree
  bool keep = false;   // leave the work folder
  bool aes = false;    // race AES-256 against no encryption instead
  bool noSmall = false;  // leave out the small files: only the 24 large ones
  std::string base = "/tmp";
};

// Ours on every processor is held against the fastest other program; ours on one is
// shown beside them.
enum class Role { kOurs, kOursOnOne, kOther };

struct Program {
  std::string name;
  std::string command;  // "%o" is the output folder
  Role role;
  std::vector<double> seconds;
};

bool Installed(const char* program) {
  return system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

bool Run(const std::string& command) { return system(command.c_str()) == 0; }

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
    text.replace(at, what.size(), with);
  return text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// ---------------------------------------------------------------------------------------
// The tree.

// Prose-like text from a 3000-word vocabulary drawn with falling frequency; files take
// slices of it, so that the whole tree needs only one such text.
std::string MakeCorpus(size_t n, std::mt19937* random) {
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    std::string word;
    for (int letters = 2 + (*random)() % 9; letters > 0; --letters) word += static_cast<char>('a' + (*random)() % 26);
    words.push_back(word);
  }
  std::string text;
  text.reserve(n + 16);
  while (text.size() < n) {
    double u = ((*random)() % 1000000) / 1e6;
    text += words[static_cast<size_t>(3000 * u * u * u)];
    text += (*random)() % 12 == 0 ? '\n' : ' ';
  }
  text.resize(n);
  return text;
}

std::string RandomBytes(size_t n, std::mt19937* random) {
  std::string bytes(n, 0);
  for (size_t i = 0; i < n; i += 4) {
    uint32_t word = (*random)();
    memcpy(&bytes[i], &word, std::min<size_t>(4, n - i));
  }
  return bytes;
}

// Runs of one byte and copies of earlier stretches, as in tables, images and logs.
std::string Repetitive(size_t n, std::mt19937* random) {
  std::string bytes;
  bytes.reserve(n + 4096);
  while (bytes.size() < n) {
    size_t length = 16 + (*random)() % 2000;
    if (bytes.size() > 40000 && (*random)() % 2) {
      size_t from = bytes.size() - 1 - (*random)() % 32000;
      for (size_t i = 0; i < length; ++i) bytes.push_back(bytes[from + i]);
    } else {
      bytes.append(length, static_cast<char>((*random)() % 8));
    }
  }
  bytes.resize(n);
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct TreeSize {
  size_t files = 0;
  size_t bytes = 0;
};

// 16,000 files of 100 bytes to 56 KB (as many of 100 bytes as of 10 KB) in 40 x 10
// folders, 70% text, 15% random, 15% repetitive; then 24 files of 2 to 12 MB at the top. The scale
// shrinks the count of small files and the sizes of the large ones.
TreeSize MakeTree(const std::string& root, double scale, bool noSmall) {
  std::mt19937 random(2026);
  std::string corpus = MakeCorpus(8 << 20, &random);
  TreeSize size;
  auto add = [&](const std::string& path, const std::string& bytes) {
    WriteFile(root + "/" + path, bytes);
    ++size.files;
    size.bytes += bytes.size();
  };
  // Text is put together from slices of at most 1 MB taken at random places.
  auto text = [&](size_t n) {
    std::string bytes;
    while (bytes.size() < n) {
      size_t slice = std::min<size_t>(n - bytes.size(), 1 << 20);
      bytes += corpus.substr(random() % (corpus.size() - slice + 1), slice);
    }
    return bytes;
  };
  auto content = [&](size_t n, unsigned kind) {
    if (kind < 70) return text(n);
    return kind < 85 ? RandomBytes(n, &random) : Repetitive(n, &random);
  };
  for (int top = 0; top < 40; ++top)
    for (int sub = 0; sub < 10; ++sub)
      std::filesystem::create_directories(root + "/m" + std::to_string(top) + "/s" + std::to_string(sub));
  int smallFiles = noSmall ? 0 : static_cast<int>(16000 * scale);
  for (int i = 0; i < smallFiles; ++i) {
    double exponent = 2.0 + 2.75 * ((random() % 100000) / 1e5);
    size_t n = static_cast<size_t>(pow(10.0, exponent));
    std::string folder = "m" + std::to_string(i % 40) + "/s" + std::to_string(i / 40 % 10);
    add(folder + "/f" + std::to_string(i) + ".dat", content(n, random() % 100));
  }
  for (int i = 0; i < 24; ++i) {
    size_t n = static_cast<size_t>((2 + random() % 11) * scale * (1 << 20));
    add("large" + std::to_string(i) + ".bin", content(n, i % 3 == 0 ? 70 + i % 2 * 20 : 0));
  }
  return size;
}

// ---------------------------------------------------------------------------------------
// The races.

// Runs each program once per round, in turn; false when one of them fails.
bool Race(std::vector<Program>* programs, int rounds, const std::string& work) {
  for (int round = 0; round < rounds; ++round) {
    for (size_t p = 0; p < programs->size(); ++p) {
      Program& program = (*programs)[p];
      std::string out = work + "/out-" + std::to_string(p);
      std::filesystem::remove_all(out);
      std::string command = Replace(program.command, "%o", "'" + out + "'");
      bool ok = true;
      program.seconds.push_back(BestSeconds(1, [&] { ok = Run(command); }));
      if (!ok) {
        fprintf(stderr, "extract_bench: %s failed: %s\n", program.name.c_str(), command.c_str());
        return false;
      }
    }
  }
  return true;
}

void PrintRace(const char* title, const std::vector<Program>& programs, size_t bytes) {
  double ours = 0, fastestPeer = 1e30;
  for (const Program& program : programs) {
    double median = Median(program.seconds);
    if (program.role == Role::kOurs) ours = median;
    else if (program.role == Role::kOther) fastestPeer = std::min(fastestPeer, median);
  }
  printf("\n%s\n%-24s %9s %9s %22s\n", title, "program", "median s", "MB/s", "time / fastest other");
  for (const Program& program : programs) {
    double median = Median(program.seconds);
    printf("%-24s %9.3f %9.1f %22.2f\n", program.name.c_str(), median, bytes / 1e6 / median, median / fastestPeer);
  }
  printf("ours / fastest other: %.2f\n", ours / fastestPeer);
}

// The AES race: plain and AES-256 self-extractors of the folder, on the host and under
// Wine; the medians' ratio is the cost of decryption.
bool RaceAes(const Settings& settings, const std::string& work, const std::string& sfx, size_t bytes) {
  const std::string data = "'" + work + "/data'", plain = "'" + work + "/plain.exe'", aes = "'" + work + "/aes.exe'";
  if (!Run("'" + sfx + "' build -q -o " + plain + " " + data) ||
      !Run("'" + sfx + "' build -q -p bench-password -o " + aes + " " + data)) {
    fprintf(stderr, "extract_bench: cannot build the self-extractors in %s\n", work.c_str());
    return false;
  }
  std::vector<Program> host = {
      {"extract, plain", "'" + sfx + "' extract -q " + plain + " -d %o", Role::kOther, {}},
      {"extract, AES-256", "'" + sfx + "' extract -q -p bench-password " + aes + " -d %o", Role::kOurs, {}},
  };
  if (!Race(&host, settings.rounds, work)) return false;
  bool same = Run("diff -r -q '" + work + "/data' '" + work + "/out-1' >/dev/null");
  printf("AES output of tarvex-sfx extract %s\n", same ? "identical to the tree" : "DIFFERS from the tree");
  PrintRace("host: AES-256 against no encryption", host, bytes);
  if (!getenv("WINEPREFIX") || !Installed("wine")) {
    printf("\nno WINEPREFIX: the race under Wine is left out\n");
    return same;
  }
  // Wine sees the host's root as drive Z:.
  std::vector<Program> wine = {
      {"stub under Wine, plain", "wine " + plain + " /silent /auto 'Z:%o'", Role::kOther, {}},
      {"stub under Wine, AES-256", "wine " + aes + " /silent /auto 'Z:%o' /password bench-password", Role::kOurs, {}},
  };
  if (!Race(&wine, settings.rounds, work)) return false;
  bool wineSame = Run("diff -r -q '" + work + "/data' '" + work + "/out-1' >/dev/null");
  printf("AES output of the stub under Wine %s\n", wineSame ? "identical to the tree" : "DIFFERS from the tree");
  PrintRace("stub under Wine: AES-256 against no encryption", wine, bytes);
  return same && wineSame;
}

bool ParseSettings(int argc, char** argv, Settings* settings) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) settings->rounds = std::max(1, atoi(argv[++i]));
    else if (arg == "--scale" && i + 1 < argc) settings->scale = std::max(0.01, atof(argv[++i]));
    else if (arg == "--keep") settings->keep = true;
    else if (arg == "--aes") settings->aes = true;
    else if (arg == "--no-small") settings->noSmall = true;
    else if (!arg.empty() && arg[0] != '-') settings->base = arg;
    else return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseSettings(argc, argv, &settings)) {
    fprintf(stderr, "usage: extract_bench [--rounds N] [--scale F] [--keep] [--aes] [--no-small] [work folder]\n");
    return 2;
  }
  if (!Installed("zip") || !Installed("unzip")) {
    fprintf(stderr, "extract_bench: Info-ZIP zip and unzip are needed\n");
    return 1;
  }
  std::string work = settings.base + "/tarvex-extract-bench-XXXXXX";
  if (!mkdtemp(work.data())) {
    fprintf(stderr, "extract_bench: cannot make a folder in %s\n", settings.base.c_str());
    return 1;
  }
  const std::string sfx = TARVEX_SFX_PATH;
  const std::string zip = "'" + work + "/data.zip'", exe = "'" + work + "/data.exe'";
  TreeSize tree = MakeTree(work + "/data", settings.scale, settings.noSmall);
  if (settings.aes) {
    printf("%.1f MB in %zu files; %d rounds\n", tree.bytes / 1e6, tree.files, settings.rounds);
    bool same = RaceAes(settings, work, sfx, tree.bytes);
    if (settings.keep) printf("kept: %s\n", work.c_str());
    else std::filesystem::remove_all(work);
    return same ? 0 : 1;
  }
  if (!Run("cd '" + work + "/data' && zip -6 -r -q -X ../data.zip .") ||
      !Run("'" + sfx + "' build -q -o " + exe + " " + zip)) {
    fprintf(stderr, "extract_bench: cannot make the archive or the self-extractor in %s\n", work.c_str());
    return 1;
  }
  printf("%.1f MB in %zu files; zip -6: %.1f MB; %d rounds\n", tree.bytes / 1e6, tree.files,
         std::filesystem::file_size(work + "/data.zip") / 1e6, settings.rounds);

  std::vector<Program> extract = {
      {"tarvex-sfx extract", "'" + sfx + "' extract -q " + exe + " -d %o --overwrite", Role::kOurs, {}},
      {"tarvex-sfx extract -j 1", "'" + sfx + "' extract -q -j 1 " + exe + " -d %o --overwrite", Role::kOursOnOne, {}},
      {"unzip", "unzip -q -o " + zip + " -d %o", Role::kOther, {}},
  };
  std::vector<Program> test = {
      {"tarvex-sfx verify", "'" + sfx + "' verify -q " + exe, Role::kOurs, {}},
      {"tarvex-sfx verify -j 1", "'" + sfx + "' verify -q -j 1 " + exe, Role::kOursOnOne, {}},
      {"unzip -t", "unzip -tq " + zip + " >/dev/null", Role::kOther, {}},
  };
  if (Installed("7z")) {
    extract.push_back({"7z x", "7z x -y -o%o " + zip + " >/dev/null", Role::kOther, {}});
    test.push_back({"7z t", "7z t " + zip + " >/dev/null", Role::kOther, {}});
  }
  if (Installed("bsdtar"))
    extract.push_back({"bsdtar -x", "mkdir -p %o && bsdtar -xf " + zip + " -C %o", Role::kOther, {}});
  // The build ends with its own verify; each output goes to a fresh folder.
  const std::string data = "'" + work + "/data'";
  std::vector<Program> build = {
      {"tarvex-sfx build", "mkdir -p %o && '" + sfx + "' build -q -o %o/b.exe " + data, Role::kOurs, {}},
      {"tarvex-sfx build -j 1", "mkdir -p %o && '" + sfx + "' build -q -j 1 -o %o/b.exe " + data, Role::kOursOnOne,
       {}},
      {"zip -r -9", "mkdir -p %o && cd " + data + " && zip -9 -r -q -X %o/b.zip .", Role::kOther, {}},
  };

  bool ok = Race(&extract, settings.rounds, work);
  bool same = ok && Run("diff -r -q '" + work + "/data' '" + work + "/out-0' >/dev/null");
  ok = ok && Race(&test, settings.rounds, work);
  ok = ok && Race(&build, settings.rounds, work);
  if (ok) {
    printf("output of tarvex-sfx extract %s\n", same ? "identical to the tree" : "DIFFERS from the tree");
    PrintRace("extraction", extract, tree.bytes);
    PrintRace("test of every entry", test, tree.bytes);
    PrintRace("build from the folder", build, tree.bytes);
    printf("tarvex-sfx build: %.1f MB, zip -r -9: %.1f MB\n", std::filesystem::file_size(work + "/out-0/b.exe") / 1e6,
           std::filesystem::file_size(work + "/out-2/b.zip") / 1e6);
  }
  if (settings.keep) printf("kept: %s\n", work.c_str());
  else std::filesystem::remove_all(work);
  return same ? 0 : 1;
}
