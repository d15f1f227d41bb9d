// The files and folders a build has made, removed again unless the build completes: a
// failure, a verify that does not pass, an exception on its way out, or SIGINT or SIGTERM
// leaves none of them behind. The signal handler only reads the list, which is changed
// with those signals blocked.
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

  // A file written or a folder made by this build; an interrupt removes it from now on.
  void Add(const std::string& path);
  // The build is complete: everything stays.
  void Keep();

 private:
  std::vector<std::string> paths_;
};

// From now on an interrupt also removes the file that `pendingFile` names when it names
// one (the host's file being written by an extraction); null for none.
void RemoveOnInterruptToo(const char* (*pendingFile)());
