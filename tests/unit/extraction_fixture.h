// A host harness for extraction runs: the archive is written into a temporary folder,
// the builder's session is opened over it, the run's setting is applied as the main
// dialog would apply it, and what the run did is collected: its code, the boxes, the host
// UI log and the files below the unzip folder. Drive C: is the folder <temp>/c.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "builder/sfx/host_extraction.h"
#include "extract/archive_input.h"
#include "platform/host/host_boxes.h"
#include "platform/win32.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

// Stands for the main dialog: boxes are owned by it and abort polling looks for it.
extern const HWND kTestMainWindow;

struct RunSetup {
  std::string unzipFolder = "C:\\OUT";
  std::string password;
  bool overwriteAll = false;
  bool dryRun = false;
  std::vector<int> answers;        // queued box answers, in order
  BoxChooser chooser = nullptr;    // answers the boxes the queue does not
  uint32_t archiveStart = 0;       // where the ZIP starts in the file
  uint64_t totalSize = 0;          // the header's totalSize, with its high part
  bool meterVisible = false;
  std::function<void()> beforeRun;  // runs after the session is open (queue messages, ...)
};

struct RunResult {
  int code = -1;
  int32_t fileCount = 0;
  uint64_t bytesDone = 0;
  std::vector<RecordedBox> boxes;
  std::vector<std::string> ui;  // the host UI log of the run
  std::string error;            // the error box that ended the run, or ""
  long archivePosition = -1;    // where the walk stood in ArchiveFile when the run ended

  std::vector<std::string> BoxTexts() const;
};

// The read-error text for the archive at path, with its site.
std::string ReadErrorText(const std::string& path, ReadErrorSite site);

class ExtractionTest : public ::testing::Test {
 protected:
  ExtractionTest();
  ~ExtractionTest() override;

  // Writes archive to <temp>/archive.zip and runs one extraction of it.
  RunResult Run(const std::vector<uint8_t>& archive, const RunSetup& setup = RunSetup());
  // Runs again over the file the last Run wrote (or that the test placed there).
  RunResult RunFile(const std::string& path, const RunSetup& setup);

  std::string ArchivePath() const { return dir_.File("archive.zip"); }
  // Host path of a Windows-style path below drive C:, e.g. "OUT\\docs\\a.txt".
  std::string OnDriveC(const std::string& relative) const;
  bool ExistsOnC(const std::string& relative) const;
  std::string ReadOnC(const std::string& relative) const;
  // Every file and folder below <temp>/c, as paths relative to it ("OUT/a.txt", "OUT/").
  std::vector<std::string> TreeOfC() const;

  TempDir dir_;
};

// Makes the folder the current directory for its lifetime.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& path);
  ~ScopedCurrentDirectory();

 private:
  std::string previous_;
};

// The file's modification time as a broken-down UTC time, "YYYY-MM-DD hh:mm:ss".
std::string ModificationTimeUtc(const std::string& path);
