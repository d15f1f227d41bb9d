// The switches the self-extractor was started with, as one record: start-up reads them
// from the command line, every later step asks the record. Plain data, zero (nothing
// given) until start-up fills it.
#pragma once

enum ExistingFiles { ExistingFilesAsDefault, ExistingFilesReplaced, ExistingFilesKept };

struct SwitchRecord {
  bool info;       // "-info", a word of its own
  bool help;       // "/?", "-?" or "/help"
  bool silent;     // "/silent": no window at all
  int unattended;  // 1 AUTO, -1 NOAUTO, 0 neither; the last one given counts
  const char* folder;        // the folder given with AUTO, or null
  int existingFiles;         // an ExistingFiles choice: "/overwrite" or "/keep", the last one given
  const char* password;      // "/password TEXT", or null
  const char* logFile;       // "/log FILE", or null
  const char* language;      // "/language CODE": the stored language to show, or null
  const char* programArguments;  // everything after the word "--", as written, or null
  const char* missingValue;  // the first switch whose value is missing, or null
};

extern SwitchRecord Switches;  // filled by ReadSwitches at start-up, read-only afterwards
