// `info` and `verify`. Verify opens the file as the stub would at start-up, through the
// host seam, then extracts every entry in a dry run.
#include "builder/cli/check_commands.h"

#include <stdio.h>

#include <vector>

#include "builder/cli/command_exit.h"
#include "builder/cli/command_options.h"
#include "builder/cli/describe.h"
#include "builder/sfx/disk_set.h"
#include "builder/base/file_write.h"
#include "builder/sfx/host_extraction.h"
#include "builder/sfx/parallel_run.h"
#include "builder/base/terminal_text.h"
#include "builder/cli/verbosity.h"
#include "builder/sfx/verify_image.h"
#include "platform/host/host_drives.h"

namespace {
// Called by the test extraction for each entry it has tested; the host path is turned back into a
// name the terminal can show.
void ShowTested(LPCSTR path) { SayDetail("  tested: " + EscapeControls(HostPath(path))); }
}  // namespace

// No verbosity or code page is set here: info only reads the whole file and prints what the
// describer makes of it on stdout.
int RunInfo(int argc, char** argv) {
  InfoOptions options;
  std::string problem;
  if (!ParseInfoOptions(argc, argv, &options, &problem)) return ReportUsageError(problem);
  std::vector<uint8_t> file;
  std::string text, error;
  if (!ReadWholeFile(options.path, &file, &error)) return ReportFailure(error);
  if (!DescribeSelfExtractor(file, &text, &error)) return ReportFailure(options.path + ": " + error);
  fputs(text.c_str(), stdout);
  return 0;
}

// The code page stays in force for the whole verify, and a -j of 0 (none given) becomes the
// default worker count.
int RunVerify(int argc, char** argv) {
  VerifyOptions options;
  std::string problem;
  if (!ParseVerifyOptions(argc, argv, &options, &problem)) return ReportUsageError(problem);
  SetVerbosity(options.verbosity);
  ScopedHostCodePage codePage(options.codePage);
  return VerifyFile(options.path, options.password, options.path, options.jobs ? options.jobs : DefaultJobCount());
}

// The short form names the file itself in its messages and tests on one worker.
int VerifyFile(const std::string& path, const std::string& password) { return VerifyFile(path, password, path); }

// For a spanned set the path is first resolved to the program on disk 1. The disk set is unmapped
// whether or not the checks passed, before any failure is reported. A failed start-up check and a
// failed test extraction give different messages; both exit with status 1.
int VerifyFile(const std::string& path, const std::string& password, const std::string& shownAs, int jobs) {
  std::string report, programPath;
  if (!ProgramPathForSet(path, &programPath, &report)) return ReportFailure(report);
  SetWorkerCount(jobs);
  VerifyTest request{password, ShowTested, RunOnWorkers};
  TestExtractionSummary test;
  bool checked = VerifySelfExtractor(programPath, &report, &request, &test);
  UnmapDiskSet();
  if (!checked) return ReportFailure(shownAs + ": " + report);
  if (!test.passed) return ReportFailure(shownAs + ": the test extraction failed: " + test.problem);
  std::string shown = EscapeControls(shownAs);
  SayResult(shown + ": OK (start-up checks passed; " + std::to_string(test.tested) +
            " files test-extracted, each checked by its CRC-32 or its AES authentication code)");
  // Without a password, encrypted entries can be checked only as far as their encryption, so their
  // count is reported apart.
  if (test.encryptedUnchecked > 0)
    SayResult(shown + ": " + std::to_string(test.encryptedUnchecked) +
              " encrypted entries checked only up to their encryption (no password given; verify --password PW "
              "tests them)");
  return 0;
}
