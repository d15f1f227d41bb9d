// libFuzzer target: a whole extraction run over any bytes taken as an archive file, through
// the builder's session (the stub's work buffers and stored texts, real output files in a
// temporary folder, every overwrite question answered Yes, the password "pw"). Beyond
// the sanitizers' checks it requires: the run ends with code 0, 1 or 2; a run that ends
// with 2 shows one error box and any other none; nothing appears outside the unzip
// folder, and every file the run creates lies below it; every file written is an entry
// the central directory lists (read here on its own) under a name the one rule for
// unsafe names takes, and no larger than its recorded size; a complete run wrote exactly
// the directory's files, each of its recorded size.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "builder/sfx/host_extraction.h"
#include "builder/zip/zip_archive.h"
#include "extract/unsafe_names.h"
#include "platform/host/host_drives.h"
#include "platform/win32.h"

namespace {
std::string root;  // the archive and the unzip folder, nothing else
std::vector<std::string> created;  // every file the run created, as host paths

void NoteCreated(LPCSTR path) { created.push_back(HostPath(path)); }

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

uint32_t Get16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// The files the central directory lists (folders left out) under names the one rule takes,
// by where the run writes them, with their recorded sizes; the last record of a path
// counts. False when there is no end record, which a self-extractor always has (its
// start-up checks it).
bool ListedFiles(const uint8_t* data, size_t size, std::map<std::string, uint32_t>* files) {
  // The session finds its end record by the builder's search; the directory behind it is
  // read here on its own.
  size_t end = 0;
  if (!FindEndRecord(std::vector<uint8_t>(data, data + size), &end)) return false;
  uint32_t count = Get16(data + end + 10), length = Get32(data + end + 12);
  if (length > end) return true;
  size_t at = end - length;
  for (uint32_t i = 0; i < count && at + 46 <= end && Get32(data + at) == 0x02014B50; ++i) {
    size_t nameLength = Get16(data + at + 28);
    if (at + 46 + nameLength > end) break;
    std::string name(reinterpret_cast<const char*>(data + at + 46), nameLength);
    const bool utf8 = (Get16(data + at + 8) & 0x0800) != 0;
    const bool refused = UnsafeNameReason(name.c_str(), !utf8) != nullptr;
    for (char& c : name)
      if (c == '\\') c = '/';
    if (!refused && !name.empty() && name.back() != '/') {
      std::error_code ignored;
      (*files)[std::filesystem::weakly_canonical(root + "/out/" + name, ignored).string()] = Get32(data + at + 24);
    }
    at += 46 + nameLength + Get16(data + at + 30) + Get16(data + at + 32);
  }
  return true;
}

// The regular files below the unzip folder, with their sizes.
std::map<std::string, uint64_t> WrittenFiles() {
  std::map<std::string, uint64_t> files;
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(root + "/out", ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_regular_file(ignored))
      files[std::filesystem::weakly_canonical(it->path(), ignored).string()] = it->file_size(ignored);
  return files;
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
  options.onCreate = NoteCreated;
  created.clear();
  HostExtractionResult run = RunSessionExtraction(options);
  CloseSession();

  Require(run.code >= 0 && run.code <= 2, "a run code other than 0, 1 or 2");
  size_t errorBoxes = 0;
  for (const RecordedBox& box : run.boxes) errorBoxes += box.type == (MB_OK | MB_ICONERROR);
  Require(errorBoxes == (run.code == 2 ? 1u : 0u), "a run ended without its message, or went on after one");
  Require(OnlyArchiveAndUnzipFolder(), "something was written outside the unzip folder");
  const std::string below = std::filesystem::weakly_canonical(root + "/out", ignored).string() + "/";
  for (const std::string& path : created)
    Require(std::filesystem::weakly_canonical(path, ignored).string().rfind(below, 0) == 0,
            "a file was created outside the unzip folder");

  std::map<std::string, uint32_t> listed;
  if (!ListedFiles(data, size, &listed)) return 0;
  std::map<std::string, uint64_t> written = WrittenFiles();
  for (const auto& [path, bytes] : written) {
    auto entry = listed.find(path);
    Require(entry != listed.end(), "a file was written that the directory does not list under a name the rule takes");
    Require(bytes <= entry->second, "a file was written beyond its recorded size");
    if (run.code == 0) Require(bytes == entry->second, "a complete run wrote a file short of its recorded size");
  }
  if (run.code == 0) Require(written.size() == listed.size(), "a complete run left out a file the directory lists");
  return 0;
}
