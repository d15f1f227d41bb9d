// The command-line tail.
#include "startup/command_line.h"

char* CommandLineTail(char* commandLine) {
  if (!*commandLine) return commandLine;
  // A quoted name ends at the next quote; for example "\"a b\" /s" gives " /s".
  char terminator = *commandLine == '"' ? '"' : ' ';
  char* p = commandLine + 1;
  while (*p && *p != terminator) ++p;
  if (*p) ++p;
  return p;
}
