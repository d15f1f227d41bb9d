// Runs the builder's whole command line in this process, as `tarvex-sfx WORDS...` would,
// and gives its exit status.
#pragma once

#include <string>
#include <vector>

#include "builder/cli/commands.h"

inline int RunBuilderLine(std::vector<std::string> words) {
  words.insert(words.begin(), "tarvex-sfx");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  return RunCommandLine(static_cast<int>(words.size()), argv.data(), "test");
}
