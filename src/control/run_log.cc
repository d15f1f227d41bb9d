// The run's log file. Text in the ANSI code page is converted to UTF-8 through UTF-16;
// line breaks and tabs inside a text become blanks.
#include "control/run_log.h"

RunLogRecord RunLog;

namespace {
const int kLongestText = 1000;

// The line being written and its UTF-16 form: kept out of the stack, which would need a
// probe routine for a frame this large.
char LogLineText[kLongestText * 3 + 4];
WCHAR LogLineWide[kLongestText];

void Write(const char* bytes, int count) {
  if (count > 0) _lwrite(RunLog.file, bytes, static_cast<UINT>(count));
}
}  // namespace

bool OpenRunLog(const char* path) {
  // A log of an earlier run is replaced: deleted, then a new file made, which never opens
  // what stands there by then.
  DeleteFileA(path);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  RunLog.file = static_cast<HFILE>(reinterpret_cast<intptr_t>(file));
  return true;
}

void CloseRunLog() {
  if (RunLog.file > 0) _lclose(RunLog.file);
  RunLog.file = 0;
}

void LogLine(const char* label, const char* text, bool utf8) {
  if (RunLog.file <= 0) return;
  char* line = LogLineText;
  WCHAR* wide = LogLineWide;
  int length = 0;
  if (utf8) {
    while (text[length] && length < kLongestText * 3) {
      line[length] = text[length];
      ++length;
    }
  } else {
    int count = lstrlenA(text);
    int units = MultiByteToWideChar(CP_ACP, 0, text, count < kLongestText ? count : kLongestText, wide, kLongestText);
    length = units > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, units, line, kLongestText * 3, nullptr, nullptr) : 0;
  }
  for (int i = 0; i < length; ++i)
    if (line[i] == '\n' || line[i] == '\r' || line[i] == '\t') line[i] = ' ';
  line[length++] = '\n';
  Write(label, lstrlenA(label));
  Write(" ", 1);
  Write(line, length);
}
