// The installer's state: the program a builder asked to start after a successful unzip,
// read from the option strings at start-up and unchanged afterwards, and whether the
// unzip succeeded. Plain records, zero (no program, nothing unzipped) until set.
#pragma once

const int kRunProgramCapacity = 201;    // an entry name: at most 200 bytes
const int kRunArgumentsCapacity = 512;  // at most 511 bytes

struct InstallerRecord {
  char program[kRunProgramCapacity];      // the archive's file, backslash-separated; "" for none
  char arguments[kRunArgumentsCapacity];  // its arguments as the builder stored them
  bool unzipped;                          // an unzip ran to its end; set by the Unzip command
};

extern InstallerRecord Installer;  // filled by ReadInfoBlock
