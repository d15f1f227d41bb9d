// Disk numbers from volume labels, and the disk prompts with their answers, through the
// host's drive table and message boxes.
#include "extract/spanned_set.h"

#include <gtest/gtest.h>
#include <string.h>

#include "control/abort_point.h"
#include "control/startup_state.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "platform/host/host_boxes.h"
#include "platform/host/host_drives.h"
#include "unit/catalog_fixture.h"
#include "unit/test_files.h"

TEST(SpannedSet, DiskNumbersFromLabels) {
  struct Case {
    const char* label;
    uint16_t number;
  } cases[] = {
      {"PKBACK# 001", 1},   {"PKBACK# 012", 12},     {"PKBACK#.003", 3}, {"PKBACK# 2 X", 2},
      {"PKBACK#", 65535},   {"PKBACK# ", 65535},     {"BACKUP 001", 65535}, {"pkback# 001", 65535},
      {"PKBACK#X 7", 7},    {"PKBACK# 70000", 4464},  // the number is taken as 16 bits
  };
  for (const Case& c : cases) {
    ClearHostDrives();
    SetHostDrive('A', "/nonexistent", DRIVE_REMOVABLE, c.label);
    EXPECT_EQ(ReadDiskNumber("A:"), c.number) << c.label;
  }
  // Every character of the prefix counts: a label that differs in any one is no disk of a set.
  for (int i = 0; i < 7; ++i) {
    std::string label = "PKBACK# 001";
    label[i] = '*';
    ClearHostDrives();
    SetHostDrive('A', "/nonexistent", DRIVE_REMOVABLE, label.c_str());
    EXPECT_EQ(ReadDiskNumber("A:"), kNoDiskNumber) << label;
  }
  ClearHostDrives();
  EXPECT_EQ(ReadDiskNumber("A:"), kNoDiskNumber) << "a drive without a disk";
}

namespace {
// Runs RequestDisk for disk 2 with the answers queued; returns the abort code or 0.
int RequestSecondDisk(const std::string& label, std::initializer_list<int> answers) {
  LoadCatalogForTests();
  ResetHostBoxes();
  for (int answer : answers) QueueBoxAnswer(answer);
  ClearHostDrives();
  static TempDir dir;
  WriteBytes(dir.File("SETUP.ZIP"), {'P', 'K'});
  SetHostDrive('A', dir.path(), DRIVE_REMOVABLE, label);
  strcpy(ProgramPath, "A:\\SETUP.EXE");
  ArchiveFile = 0;
  AbortTarget target;
  PushAbortTarget(&target);
  if (__builtin_setjmp(target.jumpBuffer)) return AbortPoint.code;
  RequestDisk(2, false);
  PopAbortTarget(&target);
  _lclose(ArchiveFile);
  ArchiveFile = 0;
  return 0;
}
}  // namespace

TEST(SpannedSet, PromptsAndTheirAnswers) {
  // The right disk opens its segment without a question.
  EXPECT_EQ(RequestSecondDisk("PKBACK# 002", {}), 0);
  EXPECT_TRUE(RecordedBoxes().empty());
  EXPECT_EQ(CurrentRun.disk, 2);

  // No label: Abort, Retry, Ignore.
  EXPECT_EQ(RequestSecondDisk("", {IDRETRY, IDIGNORE}), 0);
  ASSERT_EQ(RecordedBoxes().size(), 2u);
  EXPECT_EQ(RecordedBoxes()[0].text,
            "The disk in the drive appears to be\nmissing or has an incorrect label.\nInsert disk number 2.");
  EXPECT_EQ(RecordedBoxes()[0].type, static_cast<UINT>(MB_ABORTRETRYIGNORE | MB_ICONQUESTION));
  EXPECT_EQ(RequestSecondDisk("", {IDABORT}), kAbortCancelled);

  // Another disk of the set: OK reads the label again, Cancel gives up.
  EXPECT_EQ(RequestSecondDisk("PKBACK# 003", {IDCANCEL}), kAbortCancelled);
  EXPECT_EQ(RecordedBoxes()[0].text, "Please insert disk 2 in drive A:.");
  EXPECT_EQ(RecordedBoxes()[0].type, static_cast<UINT>(MB_OKCANCEL));
  ClearHostDrives();
}
