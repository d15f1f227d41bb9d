// The table of commands and the dispatch of a command line: its options files read, help
// and the version first, then the command named, else a usage error. An exception a
// command does not catch (memory running out, above all) ends it here with status 1.
#include "builder/cli/commands.h"

#include <stdio.h>

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "builder/cli/build_command.h"
#include "builder/cli/check_commands.h"
#include "builder/cli/command_exit.h"
#include "builder/cli/command_options.h"
#include "builder/cli/extract_command.h"
#include "builder/cli/help_texts.h"
#include "builder/cli/options_file.h"
#include "builder/sfx/stub_image.h"

namespace {
const Command kCommands[] = {
    {"build", kBuildHelp, RunBuild},
    {"info", kInfoHelp, RunInfo},
    {"verify", kVerifyHelp, RunVerify},
    {"extract", kExtractHelp, RunExtract},
};

// That command's help, or the whole help for any other name.
int ShowHelp(const std::string& name) {
  if (const Command* command = FindCommand(name)) {
    printf("usage: tarvex-sfx %s", command->help);
    return 0;
  }
  fputs(kOverview, stdout);
  for (const Command& command : kCommands) printf("\n%s", command.help);
  printf("\n%s", kGeneralHelp);
  return 0;
}

// The objects of the command have been destroyed on the way here, so its files are gone.
int RunGuarded(const Command& command, int argc, char** argv) {
  try {
    return command.run(argc, argv);
  } catch (const std::bad_alloc&) {
    return ReportFailure("out of memory");
  } catch (const std::exception& e) {
    return ReportFailure(std::string("unexpected failure: ") + e.what());
  }
}

// A command line whose options files are read already.
int RunExpandedLine(int argc, char** argv, const char* version) {
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") return ShowHelp("");
  if (name == "help") return ShowHelp(argc > 2 ? argv[2] : "");
  if (AsksForHelp(argc, argv)) return ShowHelp(name);
  if (AsksForVersion(argc, argv)) {
    printf("tarvex-sfx %s (stub %zu bytes)\n", version, StubImageSize);
    return 0;
  }
  if (const Command* command = FindCommand(name)) return RunGuarded(*command, argc - 1, argv + 1);
  return ReportUsageError("unknown command " + name);
}
}  // namespace

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

int RunCommandLine(int argc, char** argv, const char* version) {
  if (argc < 2) return ReportUsageError("a command is needed");
  std::vector<std::string> words(argv + 2, argv + argc);
  bool unreadable = false;
  std::string problem;
  if (!ExpandOptionsFiles(&words, &unreadable, &problem))
    return unreadable ? ReportFailure(problem) : ReportUsageError(problem);
  words.insert(words.begin(), argv, argv + 2);
  std::vector<char*> line;
  for (std::string& word : words) line.push_back(&word[0]);
  line.push_back(nullptr);
  return RunExpandedLine(static_cast<int>(words.size()), line.data(), version);
}
