// Cuts the program name off a command line: what follows it is the tail that the
// options are read from.
#pragma once

// Returns the tail inside commandLine (not a copy): after a quoted program name it
// begins with the blank that follows the closing quote; after an unquoted one, right
// after the first blank; empty when the line is only the program name.
char* CommandLineTail(char* commandLine);
