// The builder's extraction session over the host seam: the stub's own preparation of a
// file, then RunExtraction with every box answered by the caller's choices. Shared by
// `extract`, `verify`, the tests and the walk's fuzz target. The extraction state is
// process-wide, so one session is open at a time.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/host/host_boxes.h"
#include "platform/host/host_output.h"

// What a box of a run asks, told by its buttons, which no two of the stub's questions
// share: the overwrite question (Yes, No, Cancel), the prompt for a labelled disk (Abort,
// Retry, Ignore), the prompt to insert a disk (OK, Cancel), the abort question (Yes, No);
// any other box only tells (OK).
enum class RunQuestion { kOverwrite, kDiskLabel, kInsertDisk, kAbort, kNone };
RunQuestion QuestionOf(const RecordedBox& box);

struct HostExtractionOptions {
  std::string unzipFolder;        // Windows-style or host path; "" is the current directory
  std::string password;           // "" when none was given
  bool overwriteAll = false;      // replace existing files without the question
  bool dryRun = false;            // decode and check every entry, write nothing (host_output.h)
  BoxChooser chooser = nullptr;   // answers boxes the queue does not; null: the first button
  CreateObserver onCreate = nullptr;  // told of every output file created
  // Nothing is created or written through a symbolic link below the unzip folder
  // (host_output.h); such a file or folder fails to be created.
  bool refuseLinks = true;
};

struct HostExtractionResult {
  int code = 2;          // RunExtraction's: 0 done, 1 cancelled or aborted by the user, 2 an error
  int32_t fileCount = 0;
  uint64_t bytesDone = 0;
  std::vector<RecordedBox> boxes;  // every box of the run, in order
  // The text of the error box (or disk prompt) that ended the run; "" after a run that
  // completed, a confirmed abort question or Cancel at the overwrite question.
  std::string error;
  std::vector<std::string> names;  // the entry's stored name and shown name when the run ended
};

// The run's error for the terminal: every copy of the entry's names in it escaped whole
// (terminal_text.h), so a line break in a name cannot start a line; with `slashes`, the
// stub's backslashes in paths become slashes, as paths are written on this side.
std::string TerminalError(const HostExtractionResult& run, bool slashes);

// For its lifetime the host plays a machine of this ANSI code page, so that names stored
// without the UTF-8 flag are read in the code page the file was built for; then 1252.
class ScopedHostCodePage {
 public:
  explicit ScopedHostCodePage(int codePage);
  ~ScopedHostCodePage();
  ScopedHostCodePage(const ScopedHostCodePage&) = delete;
  ScopedHostCodePage& operator=(const ScopedHostCodePage&) = delete;
};

// Opens a self-extractor through the stub's start-up checks: header, checksum, work
// buffers, stored texts, option strings, end record, entry point, completeness. False,
// with the text the stub would show, when one fails (nothing stays open then).
bool OpenSelfExtractorSession(const std::string& path, std::string* report);
// Opens a plain file whose ZIP archive starts at archiveStart, with the stub's work
// buffers and stored texts; the header holds zeros apart from archiveStart.
bool OpenArchiveSession(const std::string& path, uint32_t archiveStart, std::string* report);

// One run in the open session. Counters, folder, password and overwrite choice are set
// as the main dialog sets them; other state (the header, the run's meterVisible,
// MainWindow, drives, queued answers and messages) is left as the caller has it.
HostExtractionResult RunSessionExtraction(const HostExtractionOptions& options);

// Closes the files, frees what the session allocated and puts back the state it replaced.
void CloseSession();

// The first bytes of the open self-extractor (up to 256 KiB: its stub and header), as the
// session read them; empty for an archive session or when none is open.
const std::vector<uint8_t>& SessionFileHead();

struct TestExtractionSummary {
  bool passed = false;
  int tested = 0;              // file entries decoded and CRC-checked
  int encryptedUnchecked = 0;  // encrypted entries passed over for want of a password
  std::string problem;         // why it failed: the stub's message
};

// The test extraction of `verify`: the start-up preparation, then every entry decoded and
// its CRC checked in a dry run, nothing written. Without a password an encrypted entry is
// checked only up to its encryption: its data is passed over as the stub passes over a
// file the user does not want replaced, and the walk goes on.
// `tested`, when not null, is told of each file entry as it is decoded.
TestExtractionSummary TestExtractSelfExtractor(const std::string& path, const std::string& password,
                                               CreateObserver tested = nullptr);
// How a test extraction runs the session: RunSessionExtraction when null, or a run in its
// place with the same contract whose chooser raises *summed (parallel_run.h).
typedef HostExtractionResult (*SessionRun)(const HostExtractionOptions& options, int* summed);
// The same test extraction in the session already open, which stays open.
TestExtractionSummary TestExtractInSession(const std::string& password, CreateObserver tested = nullptr,
                                           SessionRun run = nullptr);
