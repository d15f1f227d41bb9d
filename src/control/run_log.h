// The log file a run writes when started with "/log FILE": one UTF-8 line for each file
// written and for the error that ended the run. Lines never hold a line break of the
// text they report, so each event is one line. Without a log file nothing is written.
#pragma once

#include "platform/win32.h"

struct RunLogRecord {
  HFILE file;  // the open log file, or 0; opened by start-up, closed at its end
};

extern RunLogRecord RunLog;

// Creates the file, replacing one of that name; false when it cannot be created.
bool OpenRunLog(const char* path);
void CloseRunLog();

// Writes "label text" and a line break; text is UTF-8 when utf8 is set, else in the ANSI
// code page, and is cut at 1,000 characters.
void LogLine(const char* label, const char* text, bool utf8);
