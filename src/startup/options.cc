// Reading the switches of the command-line tail. Every keyword is fixed here, not taken
// from the message catalogue: switches are read before anything else, so that a silent
// run shows no window even for a damaged file, and scripts need one wording anyway.
// Nothing is read past the tail's terminator, and every value ends inside the tail.
#include "startup/options.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "image/message_catalog.h"
#include "platform/win32.h"

namespace {
enum SwitchKind { NoSwitch, SwitchInfo, SwitchHelp, SwitchSilent, SwitchAuto, SwitchNoAuto, SwitchOverwrite,
                  SwitchKeep, SwitchPassword, SwitchLog, SwitchLanguage, SwitchArgumentsMarker };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Where the keyword ends inside text when text begins with it, in any case; else null.
const char* SkipKeyword(const char* text, const char* keyword) {
  for (; *keyword; ++text, ++keyword)
    if (Upper(*text) != Upper(*keyword)) return nullptr;
  return text;
}

// True when text holds exactly the keyword up to a blank or its end.
bool IsWholeWord(const char* text, const char* keyword) {
  const char* end = SkipKeyword(text, keyword);
  return end && (!*end || IsBlank(*end));
}

// The switches that are whole words after their "/" or "-".
const struct {
  char name[10];
  SwitchKind kind;
} kWholeWordSwitches[] = {
    {"?", SwitchHelp},           {"help", SwitchHelp},         {"silent", SwitchSilent},
    {"overwrite", SwitchOverwrite}, {"keep", SwitchKeep},      {"password", SwitchPassword},
    {"log", SwitchLog},            {"language", SwitchLanguage},
};

// What the word at `word` is; for AUTO, *rest is where its own text ends.
SwitchKind IdentifySwitch(const char* word, const char** rest) {
  if (IsWholeWord(word, "--")) return SwitchArgumentsMarker;
  if (*word != '/' && *word != '-') return NoSwitch;
  if (*word == '-' && IsWholeWord(word, "-info")) return SwitchInfo;
  const char* name = word + 1;
  for (const auto& known : kWholeWordSwitches)
    if (IsWholeWord(name, known.name)) return known.kind;
  if (SkipKeyword(name, "NOAUTO")) return SwitchNoAuto;
  *rest = SkipKeyword(name, "AUTO");
  return *rest ? SwitchAuto : NoSwitch;
}

bool IsSwitch(const char* word) {
  const char* rest = nullptr;
  return IdentifySwitch(word, &rest) != NoSwitch;
}

char* SkipBlanks(char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// The end of the word at p: after its closing quote when it begins with one, else its
// first blank; the end of the tail at the latest.
char* WordEnd(char* p) {
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    return *p ? p + 1 : p;
  }
  while (*p && !IsBlank(*p)) ++p;
  return p;
}

// Cuts the value that begins at `value` out of the tail: a quoted value loses its quotes,
// an unquoted one ends at its word's end or, with `overWords`, before the next switch.
// Returns where reading goes on.
char* CutValue(char* value, bool overWords, const char** result) {
  if (*value == '"') {
    char* end = WordEnd(value);
    if (end[-1] == '"' && end - 1 > value) end[-1] = 0;
    *result = value + 1;
    return *end ? end + 1 : end;
  }
  *result = value;
  char* end = WordEnd(value);
  if (overWords)
    for (char* next = SkipBlanks(end); *next && !IsSwitch(next); next = SkipBlanks(end)) end = WordEnd(next);
  if (!*end) return end;
  *end = 0;
  return end + 1;
}

// The value of a switch that takes one: the next word, unless it is missing or a switch.
char* TakeValue(char* word, char* after, const char** result) {
  char* value = SkipBlanks(after);
  if (!*value || IsSwitch(value)) {
    if (!Switches.missingValue) Switches.missingValue = word;
    if (*after) *after++ = 0;  // the switch's own word, as the message names it
    return after;
  }
  if (*after) *after = 0;
  return CutValue(value, false, result);
}

// AUTO's folder: the rest of its own word, else the next word unless that is a switch.
char* TakeFolder(char* rest, char* after) {
  if (rest < after) return CutValue(rest, true, &Switches.folder);
  char* value = SkipBlanks(after);
  if (!*value || IsSwitch(value)) return after;
  return CutValue(value, true, &Switches.folder);
}

// The longest folder Windows takes without the long-path prefix.
const int kFolderLimit = 260;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The folder is taken whole or not at all: one cut to the buffer could name another
// folder ("...\\application" cut to "...\\app"), so a longer one ends the start-up.
void RefuseLongFolder(int length) {
  if (length > kFolderLimit) ShowFatal(MessageText(MsgBadCommandLineFolder));
}

// A relative folder is the caller's: it is joined to the current folder, which start-up
// makes the program's own only after this. "\\x" keeps to the current drive.
void MakeFolderAbsolute() {
  if (!UnzipFolder[0] || UnzipFolder[1] == ':' || (IsSeparator(UnzipFolder[0]) && IsSeparator(UnzipFolder[1])))
    return;
  char full[kPathCapacity * 2];
  DWORD length = GetCurrentDirectoryA(kPathCapacity, full);
  if (length == 0 || length >= kPathCapacity) ShowFatal(MessageText(MsgBadCommandLineFolder));
  if (IsSeparator(UnzipFolder[0])) {
    if (full[1] != ':') return;
    full[2] = 0;
  } else if (!IsSeparator(full[length - 1])) {
    full[length] = '\\';
    full[length + 1] = 0;
  }
  lstrcatA(full, UnzipFolder);
  RefuseLongFolder(lstrlenA(full));
  lstrcpyA(UnzipFolder, full);
}
}  // namespace

void ReadSwitches(char* tail) {
  Switches = SwitchRecord();
  for (char* p = SkipBlanks(tail); *p; p = SkipBlanks(p)) {
    const char* rest = nullptr;
    SwitchKind kind = IdentifySwitch(p, &rest);
    char* after = WordEnd(p);
    switch (kind) {
      case SwitchArgumentsMarker:
        Switches.programArguments = *after ? after + 1 : after;
        return;
      case SwitchInfo:
        Switches.info = true;
        break;
      case SwitchHelp:
        Switches.help = true;
        break;
      case SwitchSilent:
        Switches.silent = true;
        break;
      case SwitchOverwrite:
        Switches.existingFiles = ExistingFilesReplaced;
        break;
      case SwitchKeep:
        Switches.existingFiles = ExistingFilesKept;
        break;
      case SwitchPassword:
        p = TakeValue(p, after, &Switches.password);
        continue;
      case SwitchLog:
        p = TakeValue(p, after, &Switches.logFile);
        continue;
      case SwitchLanguage:
        p = TakeValue(p, after, &Switches.language);
        continue;
      case SwitchNoAuto:
        Switches.unattended = -1;
        break;
      case SwitchAuto:
        Switches.unattended = 1;
        Switches.folder = nullptr;
        p = TakeFolder(const_cast<char*>(rest), after);
        continue;
      case NoSwitch:
        break;
    }
    p = after;
  }
}

void ApplyAutoSwitch() {
  if (Switches.unattended < 0) Unattended = false;
  if (Switches.unattended <= 0) return;
  Unattended = true;
  if (!Switches.folder) return;
  RefuseLongFolder(lstrlenA(Switches.folder));
  lstrcpynA(UnzipFolder, Switches.folder, kPathCapacity);
  MakeFolderAbsolute();
}
