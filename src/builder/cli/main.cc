// tarvex-sfx: makes self-extractors for Windows from ZIP archives, and checks them.
// Exit codes: 0 success, 1 failure, 2 usage. The commands are listed in commands.cc.
#include "builder/cli/commands.h"

int main(int argc, char** argv) { return RunCommandLine(argc, argv, TARVEX_VERSION); }
