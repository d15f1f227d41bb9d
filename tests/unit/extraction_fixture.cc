// The extraction harness: one builder session per run, the dialog's setting applied
// around it, and the results read back from the host seam and the temporary folder.
#include "unit/extraction_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "control/startup_state.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "image/sfx_header.h"
#include "platform/host/host_drives.h"
#include "platform/host/host_ui.h"

// Drives extraction runs for the tests. The constructor maps drive C: to <temp>/c. Run writes the
// archive and calls RunFile, which opens a builder session, applies the dialog's setting through
// globals (header total, meter, main window, wait cursor), queues box answers and runs beforeRun.
// It then calls RunSessionExtraction and copies out the result, the host UI log and the archive
// position before CloseSession. The destructor clears the drives and those globals so the next
// test starts from start-up state. Any nonzero handle value serves as the main window.
const HWND kTestMainWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(0x4D57));

std::vector<std::string> RunResult::BoxTexts() const {
  std::vector<std::string> texts;
  for (const RecordedBox& box : boxes) texts.push_back(box.text);
  return texts;
}

std::string ReadErrorText(const std::string& path, ReadErrorSite site) {
  // The same text CheckEnding and the decrypt tests compare against, with the site as a number in
  // angle brackets.
  return "Error reading " + path + ".  Possible cause: bad disk or file transfer error. <" + std::to_string(static_cast<int>(site)) +
         ">";
}

ExtractionTest::ExtractionTest() {
  std::filesystem::create_directory(dir_.File("c"));
  ClearHostDrives();
  SetHostDrive('C', dir_.File("c"), DRIVE_FIXED);
}

ExtractionTest::~ExtractionTest() {
  ClearHostDrives();
  MainWindow = nullptr;
  WaitCursor = nullptr;
  CurrentRun.meterVisible = false;
  CurrentRun.spanned = CurrentRun.exeNames = false;
}

RunResult ExtractionTest::Run(const std::vector<uint8_t>& archive, const RunSetup& setup) {
  WriteBytes(ArchivePath(), archive);
  return RunFile(ArchivePath(), setup);
}

RunResult ExtractionTest::RunFile(const std::string& path, const RunSetup& setup) {
  RunResult result;
  std::string report;
  if (!OpenArchiveSession(path, setup.archiveStart, &report)) {
    ADD_FAILURE() << "the session did not open: " << report;
    return result;
  }
  // The 64-bit total is split into 32-bit halves: 0x100000005 gives totalSize 5 and totalSizeHigh
  // 1.
  SfxHeader.totalSize = static_cast<uint32_t>(setup.totalSize);
  SfxHeader.totalSizeHigh = static_cast<uint32_t>(setup.totalSize >> 32);
  CurrentRun.meterVisible = setup.meterVisible;
  MainWindow = kTestMainWindow;
  WaitCursor = reinterpret_cast<HCURSOR>(static_cast<intptr_t>(1));
  // Answers are queued before beforeRun, so a test's own queued boxes or messages come after them.
  for (int answer : setup.answers) QueueBoxAnswer(answer);
  if (setup.beforeRun) setup.beforeRun();

  HostExtractionOptions options;
  options.unzipFolder = setup.unzipFolder;
  options.password = setup.password;
  options.overwriteAll = setup.overwriteAll;
  options.dryRun = setup.dryRun;
  options.chooser = setup.chooser;
  HostExtractionResult run = RunSessionExtraction(options);

  result.code = run.code;
  result.fileCount = run.fileCount;
  result.bytesDone = run.bytesDone;
  result.boxes = run.boxes;
  result.error = run.error;
  result.ui = HostUiLog();
  // Read before CloseSession closes ArchiveFile; -1 when no archive file is open.
  result.archivePosition = ArchiveFile > 0 ? static_cast<long>(ArchivePosition()) : -1;
  CloseSession();
  // Cleared so that nothing after the run finds a dialog to own boxes or to poll.
  MainWindow = nullptr;
  return result;
}

std::string ExtractionTest::OnDriveC(const std::string& relative) const {
  std::string path = dir_.File("c") + "/" + relative;
  // Windows separators become '/': "OUT\\docs\\a.txt" maps to <temp>/c/OUT/docs/a.txt.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool ExtractionTest::ExistsOnC(const std::string& relative) const {
  struct stat info;
  return stat(OnDriveC(relative).c_str(), &info) == 0;
}

std::string ExtractionTest::ReadOnC(const std::string& relative) const {
  std::ifstream in(OnDriveC(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ExtractionTest::TreeOfC() const {
  std::vector<std::string> tree;
  std::filesystem::path root = dir_.File("c");
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    std::string relative = std::filesystem::relative(item.path(), root).string();
    tree.push_back(item.is_directory() ? relative + "/" : relative);
  }
  // Sorted so comparisons do not depend on the order the directory walk returns.
  std::sort(tree.begin(), tree.end());
  return tree;
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& path) {
  char here[4096];
  // If getcwd fails, previous_ stays empty and the destructor makes no attempt to go back.
  if (getcwd(here, sizeof here)) previous_ = here;
  if (chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path;
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous_;
}

std::string ModificationTimeUtc(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return "missing";
  struct tm fields;
  // gmtime_r ignores TZ, so the text is UTC whatever the zone was when the file was written.
  gmtime_r(&info.st_mtime, &fields);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
  return text;
}
