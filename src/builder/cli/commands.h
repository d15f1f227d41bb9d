// The commands of tarvex-sfx, one row each: the name, the help text and the function that
// runs it; and the reading of a whole command line into the command it names, the help or
// the version.
#pragma once

#include <string>

struct Command {
  const char* name;
  const char* help;  // starts with the command's usage line (help_texts.h)
  // Takes the command's own arguments (argv[0] its name); returns the exit status.
  int (*run)(int argc, char** argv);
};

// The command of that name, or null.
const Command* FindCommand(const std::string& name);

// Runs a whole command line (argv[0] the program, argv[1] the command); returns the exit
// status: 0 success, 1 failure, 2 a wrong command line.
int RunCommandLine(int argc, char** argv, const char* version);
