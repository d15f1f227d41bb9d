// The table of commands and the dispatch of a command line: help and the version first,
// then the command named, else a usage error.
#include "builder/commands.h"

#include <stdio.h>

#include "builder/build_command.h"
#include "builder/check_commands.h"
#include "builder/command_exit.h"
#include "builder/command_options.h"
#include "builder/extract_command.h"
#include "builder/help_texts.h"
#include "builder/stub_image.h"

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
}  // namespace

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

int RunCommandLine(int argc, char** argv, const char* version) {
  if (argc < 2) return ReportUsageError("a command is needed");
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") return ShowHelp("");
  if (name == "help") return ShowHelp(argc > 2 ? argv[2] : "");
  if (AsksForHelp(argc, argv)) return ShowHelp(name);
  if (name == "--version") {
    printf("tarvex-sfx %s (stub %zu bytes)\n", version, StubImageSize);
    return 0;
  }
  if (const Command* command = FindCommand(name)) return command->run(argc - 1, argv + 1);
  return ReportUsageError("unknown command " + name);
}
