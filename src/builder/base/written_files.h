// The files and folders a build has made, removed again unless the build completes: a
// failure, a verify that does not pass, or an exception on its way out leaves none of
// them behind.
#pragma once

#include <string>
#include <vector>

class WrittenFiles {
 public:
  WrittenFiles() = default;
  WrittenFiles(const WrittenFiles&) = delete;
  WrittenFiles& operator=(const WrittenFiles&) = delete;
  // Removes what was added, the last first (a folder after the files in it).
  ~WrittenFiles();

  // A file written or a folder made by this build.
  void Add(const std::string& path) { paths_.push_back(path); }
  // The build is complete: everything stays.
  void Keep() { paths_.clear(); }

 private:
  std::vector<std::string> paths_;
};
