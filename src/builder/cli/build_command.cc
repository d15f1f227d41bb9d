// The build command: read or zip the input, make the self-extractor or the set from the
// embedded stub, write it beside its final name, verify what was written as `verify`
// would, and only then give it that name. What does not pass, or is cut short by an
// exception or an interrupt, is removed again; what held the name before stays.
#include "builder/cli/build_command.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "builder/pe/branding.h"
#include "builder/cli/build_report.h"
#include "builder/cli/check_commands.h"
#include "builder/sfx/parallel_run.h"
#include "builder/cli/command_exit.h"
#include "builder/cli/command_options.h"
#include "builder/sfx/disk_folders.h"
#include "builder/sfx/host_extraction.h"
#include "builder/base/code_page.h"
#include "builder/base/file_write.h"
#include "builder/zip/folder_zip.h"
#include "builder/pe/icon_file.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/span_writer.h"
#include "builder/sfx/stub_image.h"
#include "builder/zip/stub_texts.h"
#include "builder/cli/verbosity.h"
#include "builder/base/written_files.h"

namespace {
// A progress line on the terminal for inputs of this size and more.
const uint64_t kProgressFrom = 16 << 20;
// The size of a ZIP archive without entries or comment: its end record.
const size_t kEmptyZipSize = 22;

void ShowZipProgress(uint64_t done, uint64_t total) {
  if (total < kProgressFrom || !isatty(STDERR_FILENO) || CurrentVerbosity() == Verbosity::Quiet) return;
  fprintf(stderr, "\rtarvex-sfx: zipping %3d%% (%llu of %llu MiB)", static_cast<int>(done * 100 / total),
          static_cast<unsigned long long>(done >> 20), static_cast<unsigned long long>(total >> 20));
  if (done == total) fputc('\n', stderr);
  fflush(stderr);
}

// The files of this build, when they lie inside the input folder: the output, or a set's
// disk folders, each from an earlier build.
std::set<std::pair<dev_t, ino_t>> OwnFiles(const BuildOptions& build) {
  std::vector<std::string> paths = {build.output};
  if (build.span.diskSize != 0) {
    size_t slash = build.output.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : build.output.substr(0, slash);
    for (size_t disk = 1; disk <= kMostDisks; ++disk) paths.push_back(folder + "/disk" + std::to_string(disk));
  }
  std::set<std::pair<dev_t, ino_t>> own;
  struct stat info;
  for (const std::string& path : paths)
    if (stat(path.c_str(), &info) == 0) own.insert({info.st_dev, info.st_ino});
  return own;
}

int JobsOf(const BuildOptions& build) { return build.jobs ? build.jobs : DefaultJobCount(); }

bool ZipInputFolder(const BuildOptions& build, std::vector<uint8_t>* zip, std::string* error) {
  FolderZipOptions options;
  options.codePage = build.sfx.codePage;
  options.password = build.password;
  options.encryption = build.encryption;
  options.progress = ShowZipProgress;
  options.exclude = build.exclude;
  options.followOutsideLinks = build.followOutsideLinks;
  options.leaveOut = OwnFiles(build);
  options.level = build.level;
  options.threads = JobsOf(build);
  if (const char* epoch = getenv("SOURCE_DATE_EPOCH")) {
    options.fixedTimeSet = true;
    if (!ParseSourceDateEpoch(epoch, &options.fixedTime, error)) return false;
  }
  return ZipFolder(build.input, options, zip, error);
}

// The archive the self-extractor carries, and the password verify tests it with: the
// password in the texts' code page, as the stub will be given it.
bool ReadInput(const BuildOptions& options, std::vector<uint8_t>* zip, std::string* stubPassword,
               std::string* error) {
  if (!(options.inputIsFolder ? ZipInputFolder(options, zip, error) : ReadWholeFile(options.input, zip, error)))
    return false;
  // The options' check has converted it once already, so this conversion cannot fail.
  if (!options.password.empty()) StorePassword(options.password, options.sfx.codePage, stubPassword, error);
  return true;
}

void WarnOfChecksumFromStart(const BuildOptions& options) {
  if (!options.sfx.checksumFromStart || options.sfx.noChecksum) return;
  Warn("--checksum-from-start covers the PE headers, which signing changes; a signed copy of " + options.output +
       " will report itself damaged");
}

// The stub with the build's icon and version texts, when any are given.
bool BrandStub(BuildOptions* options, std::vector<uint8_t>* stub, std::string* error) {
  if (!options->iconPath.empty()) {
    if (!ReadWholeFile(options->iconPath, kLargestIconFile, "the icon file", &options->branding.icon, error))
      return false;
    if (options->branding.icon.empty()) {
      *error = options->iconPath + ": the icon file is empty";
      return false;
    }
  }
  return !HasBranding(options->branding) || BrandProgram(options->branding, stub, error);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int BuildOne(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& zip, const BuildOptions& options,
             const std::string& password, std::chrono::steady_clock::time_point start) {
  std::vector<uint8_t> result;
  BuildNotes notes;
  std::string error;
  if (!BuildSelfExtractor(stub, zip, options.sfx, &result, &notes, &error))
    return ReportFailure(options.input + ": " + error);
  ShowWarnings(options.input, notes);
  ShowRecompressed(options.input, notes);
  ShowEntries(notes.archive);
  // The output takes its name only once it has passed: a build that fails leaves an
  // earlier output, or an input of the same name, as it was.
  WrittenFiles written;
  std::string temporary;
  if (!WriteBeside(options.output, result, &written, &temporary, &error)) return ReportFailure(error);
  // The test extraction reads the password as the stub will: in the texts' code page.
  ScopedHostCodePage codePage(TextCodePage(options.sfx.codePage));
  int status = VerifyFile(temporary, password, options.output, JobsOf(options));
  if (status != 0) return status;
  if (!RenameOver(temporary, options.output, &error)) return ReportFailure(error);
  written.Keep();
  SayResult(SummaryLine(options.output, notes.archive, result.size(), SecondsSince(start)));
  return 0;
}

// Writes the disks' folders into a staging folder, prints what goes on each disk, verifies
// the set there by reading it disk by disk, and only then moves it into place. A set that
// does not pass is removed again; an earlier set stays as it was.
int BuildSet(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& zip, const BuildOptions& options,
             const std::string& password, std::chrono::steady_clock::time_point start) {
  const SpanOptions& span = options.span;
  const std::string& output = options.output;
  SpannedSet set;
  std::string error, listing;
  if (!BuildSpannedSet(stub, zip, options.sfx, span, &set, &error)) return ReportFailure(options.input + ": " + error);
  ShowWarnings(options.input, set.notes);
  ShowRecompressed(options.input, set.notes);
  ShowEntries(set.notes.archive);
  // `made` outlives `staged`: the staging folder goes first, whatever happens.
  WrittenFiles made;
  WrittenFiles staged;
  std::string staging;
  if (!StageDiskFolders(output, &made, &staged, &staging, &error)) return ReportFailure(error);
  size_t slash = output.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash);
  const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
  if (!WriteDiskFolders(set, staging + "/" + name, span.exeNames, &staged, &listing, &error))
    return ReportFailure(error);
  SayResult(output + ": a spanned set of " + std::to_string(set.segments.size()) + " disks of " +
            std::to_string(span.diskSize) + " bytes, segments named " + SegmentFileName(name, span.exeNames) + "\n" +
            listing.substr(0, listing.empty() ? 0 : listing.size() - 1));
  struct stat leftOver;
  const std::string nextFolder = folder + "/disk" + std::to_string(set.segments.size() + 1);
  if (stat(nextFolder.c_str(), &leftOver) == 0)
    Warn(nextFolder + " is left from an earlier build and is not part of this set");
  ScopedHostCodePage codePage(TextCodePage(options.sfx.codePage));
  int status = VerifyFile(staging + "/disk1/" + name, password, folder + "/disk1/" + name);
  if (status != 0) return status;
  if (!PlaceDiskFolders(staging, output, set.segments.size(), &made, &error)) return ReportFailure(error);
  made.Keep();
  uint64_t bytesOut = set.program.size();
  for (const std::vector<uint8_t>& segment : set.segments) bytesOut += segment.size();
  SayResult(SummaryLine(output, set.notes.archive, bytesOut, SecondsSince(start)));
  return 0;
}
}  // namespace

int RunBuild(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  BuildOptions options;
  std::string problem;
  if (!ParseBuildOptions(argc, argv, &options, &problem)) return ReportUsageError(problem);
  SetVerbosity(options.verbosity);
  WarnOfChecksumFromStart(options);
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize), zip;
  std::string password, error;
  if (!BrandStub(&options, &stub, &error)) return ReportFailure(error);
  if (!ReadInput(options, &zip, &password, &error)) return ReportFailure(error);
  // An archive of no entries is its end record alone.
  if (options.inputIsFolder && zip.size() == kEmptyZipSize)
    Warn(options.input + ": nothing to zip (the folder is empty, or everything in it is excluded); the "
         "self-extractor will unzip no files");
  if (options.span.diskSize != 0) return BuildSet(stub, zip, options, password, start);
  return BuildOne(stub, zip, options, password, start);
}
