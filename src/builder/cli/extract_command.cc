// The boxes of an `extract` run are answered here: the overwrite question by the user's
// choice (on a terminal, the five answers of the stub's dialog), every other question by
// giving up, error boxes by OK, which ends the run; the set's disk folders answer disk
// prompts (disk_set.h). Names reach the terminal escaped (terminal_text.h); an interrupt
// removes the file being written, never the one it replaces.
#include "builder/cli/extract_command.h"

#include <ctype.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "builder/cli/command_exit.h"
#include "builder/cli/command_options.h"
#include "builder/sfx/disk_set.h"
#include "builder/sfx/host_extraction.h"
#include "builder/sfx/parallel_run.h"
#include "builder/base/terminal_text.h"
#include "builder/cli/verbosity.h"
#include "builder/base/written_files.h"
#include "extract/extract_state.h"
#include "image/dialog_controls.h"
#include "image/message_catalog.h"
#include "platform/host/host_drives.h"
#include "platform/host/host_output.h"
#include "platform/win32.h"

namespace {
// The choice of the run under way: the box chooser is a plain function.
OverwriteChoice overwriteChoice;

// The answers of the stub's overwrite dialog, each by the letter its button underlines,
// in either case; Cancel ends the run.
int AskOnTerminal(const std::string& path) {
  for (;;) {
    fprintf(stderr, "%s exists. Overwrite? [y]es, yes to [a]ll, [n]o, n[o] to all, [c]ancel: ", path.c_str());
    fflush(stderr);
    char line[64];
    if (!fgets(line, sizeof line, stdin)) return IDCANCEL;
    switch (tolower(static_cast<unsigned char>(line[0]))) {
      case 'y': return IDYES;
      case 'a': return IDC_YESTOALL;
      case 'n': return IDNO;
      case 'o': return IDC_NOTOALL;
      case 'c': return IDCANCEL;
    }
  }
}

int AnswerForExtract(const RecordedBox& box) {
  switch (QuestionOf(box)) {
    case RunQuestion::kOverwrite: break;
    case RunQuestion::kDiskLabel: return IDABORT;
    case RunQuestion::kInsertDisk: return IDCANCEL;
    case RunQuestion::kAbort: return IDNO;
    case RunQuestion::kNone: return IDOK;
  }
  // The output path itself, not the name the boxes show: that one is in the ANSI code
  // page, which may lack characters of a UTF-8 name.
  std::string path = EscapeControls(HostPath(CurrentEntry.name));
  switch (overwriteChoice) {
    case OverwriteChoice::Always: return IDYES;
    case OverwriteChoice::Never:
      SayResult("  skipped: " + path + " (exists)");
      return IDNO;
    case OverwriteChoice::Ask:
      if (isatty(STDIN_FILENO)) return AskOnTerminal(path);
      fprintf(stderr, "tarvex-sfx: %s exists; give --overwrite or --never-overwrite\n", path.c_str());
      return IDCANCEL;
  }
  return IDCANCEL;
}

void PrintCreated(LPCSTR path) { SayResult("  unzipping: " + EscapeControls(HostPath(path))); }

// The text the stub shows after a run: MessageText 21 with the count, or 13.
std::string ResultText(const HostExtractionResult& run) {
  if (run.code != 0) return MessageText(MsgUnzipAborted);
  char text[1025];
  wsprintfA(text, MessageText(MsgFilesUnzipped), run.fileCount);
  return text;
}

// Runs the extraction in the open session, closes it and reports how the run ended.
int ExtractInSession(const ExtractOptions& options) {
  HostExtractionOptions run;
  run.unzipFolder = options.folder;
  run.password = options.password;
  run.chooser = AnswerForExtract;
  run.onCreate = PrintCreated;
  run.refuseLinks = true;
  // --overwrite is the dialog's "overwrite without prompting": no file is looked for first.
  run.overwriteAll = options.overwrite == OverwriteChoice::Always;
  overwriteChoice = options.overwrite;
  // A question on the terminal is asked by this process alone, in archive order.
  const bool canAsk = options.overwrite == OverwriteChoice::Ask && isatty(STDIN_FILENO);
  const int jobs = canAsk ? 1 : options.jobs ? options.jobs : DefaultJobCount();
  HostExtractionResult result = RunSessionExtractionOnWorkers(run, jobs);
  std::string text = ResultText(result);
  CloseSession();
  UnmapDiskSet();
  if (result.code == 0) {
    SayResult(EscapeControlsKeepingLines(text));
    return 0;
  }
  if (!result.error.empty())
    fprintf(stderr, "tarvex-sfx: %s\n", EscapeControlsKeepingLines(TerminalError(result, true)).c_str());
  return ReportFailure(text);
}
}  // namespace

int RunExtract(int argc, char** argv) {
  ExtractOptions options;
  std::string problem;
  if (!ParseExtractOptions(argc, argv, &options, &problem)) return ReportUsageError(problem);
  SetVerbosity(options.verbosity);
  ScopedHostCodePage codePage(options.codePage);
  RemoveOnInterruptToo(HostPendingNewFile);
  std::string report, programPath;
  if (!ProgramPathForSet(options.path, &programPath, &report)) return ReportFailure(report);
  if (!OpenSelfExtractorSession(programPath, &report)) {
    UnmapDiskSet();
    return ReportFailure(options.path + ": " + report);
  }
  return ExtractInSession(options);
}
