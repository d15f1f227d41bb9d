// libFuzzer target: a whole extraction run over any bytes taken as an archive file, through
// the builder's session (the stub's work buffers and stored texts, real output files in a
// temporary folder, every question answered Yes, the password "pw"). Beyond the
// sanitizers' checks it requires: the run ends with code 0 or 2; a run that ends with 2
// shows one error box and a complete run none; nothing appears outside the unzip folder.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "builder/host_extraction.h"
#include "platform/win32.h"

namespace {
std::string root;  // the archive and the unzip folder, nothing else

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "walk_fuzz: %s\n", what);
  abort();
}

int AnswerEverything(const RecordedBox& box) {
  switch (box.type & 0xF) {
    case MB_YESNOCANCEL: return IDYES;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

bool OnlyArchiveAndUnzipFolder() {
  DIR* folder = opendir(root.c_str());
  if (!folder) return false;
  bool only = true;
  while (dirent* item = readdir(folder)) {
    std::string name = item->d_name;
    if (name != "." && name != ".." && name != "archive.zip" && name != "out") only = false;
  }
  closedir(folder);
  return only;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/walk-fuzz-XXXXXX";
  Require(mkdtemp(pattern) != nullptr, "no temporary folder");
  root = pattern;
  atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  std::error_code ignored;
  std::filesystem::remove_all(root + "/out", ignored);
  std::string archive = root + "/archive.zip";
  FILE* file = fopen(archive.c_str(), "wb");
  Require(file && fwrite(data, 1, size, file) == size && fclose(file) == 0, "cannot write the archive");

  std::string report;
  Require(OpenArchiveSession(archive, 0, &report), "the session did not open");
  HostExtractionOptions options;
  options.unzipFolder = root + "/out";
  options.password = "pw";
  options.chooser = AnswerEverything;
  HostExtractionResult run = RunSessionExtraction(options);
  CloseSession();

  Require(run.code == 0 || run.code == 2, "a run code other than 0 or 2");
  size_t errorBoxes = 0;
  for (const RecordedBox& box : run.boxes) errorBoxes += box.type == (MB_OK | MB_ICONERROR);
  Require(errorBoxes == (run.code == 2 ? 1u : 0u), "a run ended without its message, or went on after one");
  Require(OnlyArchiveAndUnzipFolder(), "something was written outside the unzip folder");
  return 0;
}
