// The extraction session. Opening saves the process-wide pointers and the header that it
// replaces and closing puts them back, so a session leaves the process as it found it
// (tests run sessions between other users of the same state).
#include "builder/host_extraction.h"

#include <errno.h>
#include <string.h>

#include <algorithm>
#include <fstream>

#include "builder/code_page.h"
#include "builder/disk_set.h"
#include "builder/file_write.h"
#include "builder/image_checksum.h"
#include "builder/terminal_text.h"
#include "builder/zip_archive.h"
#include "control/abort_point.h"
#include "control/messages.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/decrypt.h"
#include "decode/inflate.h"
#include "extract/archive_input.h"
#include "extract/archive_walk.h"
#include "extract/extract_state.h"
#include "extract/output_staging.h"
#include "image/message_catalog.h"
#include "image/self_check.h"
#include "image/sfx_header.h"
#include "image/zip_signature.h"
#include "platform/host/host_drives.h"
#include "platform/host/host_ui.h"
#include "platform/host/host_wide.h"
#include "startup/prepare_image.h"

namespace {
// The stub lies in the first 32 KiB of a self-extractor; its header is found there.
const size_t kHeaderSearchLength = 256 << 10;

struct SavedState {
  bool open = false;
  SfxHeaderRecord header;
  uint8_t* slideWindow;
  uint8_t* inputBuffer;
  uint8_t* outputBuffer;
  LPSTR messageBuffer;
  LPSTR captionText;
  LPSTR infoText;
  char* catalog;
};
SavedState saved;
std::string sessionPassword;
BoxChooser sessionChooser;

// A disk prompt of a spanned set mapped by disk_set.h is answered by changing the disk;
// every other box by the caller's chooser.
int ChooseAnswer(const RecordedBox& box) {
  if (int answer = AnswerDiskPrompt(box)) return answer;
  return sessionChooser ? sessionChooser(box) : FirstButton(box.type);
}

void SaveState() {
  if (saved.open) CloseSession();
  saved.open = true;
  saved.header = SfxHeader;
  saved.slideWindow = SlideWindow;
  saved.inputBuffer = InputBuffer;
  saved.outputBuffer = OutputBuffer;
  saved.messageBuffer = MessageBuffer;
  saved.captionText = CaptionText;
  saved.infoText = InfoText;
  saved.catalog = MessageCatalog;
  SlideWindow = InputBuffer = OutputBuffer = nullptr;
  MessageBuffer = CaptionText = InfoText = nullptr;
  MessageCatalog = nullptr;
  StartupQuestion = nullptr;
  ArchiveFile = OutputFile = 0;
  ResetHostBoxes();
  ResetHostUi();
}

void AllocateTextBuffers() {
  MessageBuffer = static_cast<LPSTR>(GlobalAlloc(GPTR, kMessageBufferSize));
  CaptionText = static_cast<LPSTR>(GlobalAlloc(GPTR, kCaptionTextSize));
  InfoText = static_cast<LPSTR>(GlobalAlloc(GPTR, kInfoTextSize));
}

// Runs a preparation step under an AbortPoint of its own; false when it aborted, with the
// last box's text in *report.
bool RunArmedStep(void (*step)(), std::string* report) {
  AbortTarget target;
  PushAbortTarget(&target);
  if (__builtin_setjmp(target.jumpBuffer)) {
    *report = RecordedBoxes().empty() ? "the preparation was abandoned" : RecordedBoxes().back().text;
    return false;
  }
  step();
  PopAbortTarget(&target);
  return true;
}

void PrepareArchive() {
  AssembleZipSignatures();
  BuildCrcTable();
  AllocWorkBuffers();
  if (!SlideWindow || !InputBuffer || !OutputBuffer) ShowHeaderCorrupt();
  LoadMessageCatalog();
  ArchiveFile = _lopen(ProgramPath, OF_READ | OF_SHARE_DENY_WRITE);
  if (ArchiveFile == HFILE_ERROR) {
    ArchiveFile = 0;
    ShowHeaderCorrupt();
  }
}

// Where a plain archive's end record lies, found by the builder's search, as readers find
// it; 0 when there is none, which leaves the walk without the directory to hold the
// entries against.
uint32_t FindEndRecordOffset(const std::string& path) {
  std::vector<uint8_t> zip;
  std::string error;
  size_t end = 0;
  if (!ReadWholeFile(path, &zip, &error) || !FindEndRecord(zip, &end) || end > 0x7FFFFFFF) return 0;
  return static_cast<uint32_t>(end);
}

bool SetProgramPath(const std::string& path, std::string* report) {
  if (path.size() >= MAX_PATH) {
    *report = "the path is longer than the 260 characters the stub takes";
    return false;
  }
  lstrcpynA(ProgramPath, path.c_str(), kPathCapacity);
  return true;
}

bool ReadHeader(const std::string& path, std::string* report) {
  errno = 0;
  std::ifstream in(HostPath(path.c_str()), std::ios::binary);
  std::vector<uint8_t> head(kHeaderSearchLength);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  if (head.empty()) {
    *report = CannotMessage("read", path, errno);
    return false;
  }
  long offset = FindSfxHeader(head, head.size());
  if (offset < 0) {
    *report = "no self-extractor header in " + path;
    return false;
  }
  SfxHeader = ReadSfxHeader(head, static_cast<size_t>(offset));
  return true;
}

// The test extraction's answers. In a dry run every output path reads as existing, so
// each file entry meets the overwrite question: Yes tests it, No passes over an encrypted
// entry that no password can open. Any other question gives up.
bool testPasswordGiven;
int testEncryptedSkipped;

int AnswerForTest(const RecordedBox& box) {
  switch (box.type & 0xF) {
    case MB_YESNOCANCEL:
      if (EntryEncrypted && !testPasswordGiven) {
        ++testEncryptedSkipped;
        return IDNO;
      }
      return IDYES;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
}

// The error box that ended a run; a run abandoned at a question (a disk prompt) names
// that question. A confirmed abort question or Cancel at the overwrite question has none.
std::string EndingText(const std::vector<RecordedBox>& boxes) {
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
    if ((box->type & MB_ICONERROR) == MB_ICONERROR && (box->type & 0xF) == MB_OK) return box->text;
  if (!boxes.empty() && (boxes.back().type & 0xF) == MB_ABORTRETRYIGNORE) return boxes.back().text;
  if (!boxes.empty() && (boxes.back().type & 0xF) == MB_OKCANCEL) return boxes.back().text;
  return std::string();
}
}  // namespace

bool OpenSelfExtractorSession(const std::string& path, std::string* report) {
  SaveState();
  bool opened = SetProgramPath(path, report) && ReadHeader(path, report);
  if (opened) {
    AllocateTextBuffers();
    opened = RunArmedStep(PrepareImage, report);
  }
  // The checks that follow the preparation in the stub's start-up.
  if (opened && !CheckEntryPoint()) {
    *report = MessageText(MsgDamaged);
    opened = false;
  } else if (opened && SfxHeader.complete == 0) {
    *report = MessageText(MsgIncompleteImage);
    opened = false;
  }
  if (!opened) CloseSession();
  return opened;
}

bool OpenArchiveSession(const std::string& path, uint32_t archiveStart, std::string* report) {
  SaveState();
  SfxHeaderRecord header = {};
  memcpy(header.magic, SfxHeader.magic, sizeof header.magic);
  header.archiveStart = archiveStart;
  header.endRecordOffset = FindEndRecordOffset(path);
  SfxHeader = header;
  Spanned = ExeNames = false;
  CurrentDisk = 1;
  bool opened = SetProgramPath(path, report);
  if (opened) {
    AllocateTextBuffers();
    opened = RunArmedStep(PrepareArchive, report);
  }
  if (!opened) CloseSession();
  return opened;
}

HostExtractionResult RunSessionExtraction(const HostExtractionOptions& options) {
  BytesDone = BytesAtLastUpdate = 0;
  FileCount = 0;
  OverwriteAll = options.overwriteAll;
  lstrcpynA(UnzipFolder, options.unzipFolder.c_str(), MAX_PATH + 1);
  sessionPassword = options.password;
  Password = sessionPassword.empty() ? nullptr : sessionPassword.c_str();
  RecordedBoxes().clear();
  sessionChooser = options.chooser;
  SetBoxChooser(ChooseAnswer);
  SetHostDryRun(options.dryRun);
  SetHostCreateObserver(options.onCreate);
  if (options.refuseLinks) SetHostOutputRoot(UnzipFolder);

  HostExtractionResult result;
  result.code = RunExtraction();
  result.fileCount = FileCount;
  result.bytesDone = BytesDone;
  result.boxes = RecordedBoxes();
  if (result.code != 0) result.error = EndingText(result.boxes);
  result.names = {EntryName, DisplayName};
  if (result.code != 0 && !MissingDiskReport().empty()) result.error += " (" + MissingDiskReport() + ")";

  ClearHostOutputRoot();
  SetHostCreateObserver(nullptr);
  SetHostDryRun(false);
  SetBoxChooser(nullptr);
  Password = nullptr;
  return result;
}

void CloseSession() {
  if (!saved.open) return;
  FreeWorkBuffers();
  FreeMessageCatalog();
  for (LPSTR* text : {&MessageBuffer, &CaptionText, &InfoText, &StartupQuestion}) {
    if (*text) GlobalFree(*text);
    *text = nullptr;
  }
  SfxHeader = saved.header;
  SlideWindow = saved.slideWindow;
  InputBuffer = saved.inputBuffer;
  OutputBuffer = saved.outputBuffer;
  MessageBuffer = saved.messageBuffer;
  CaptionText = saved.captionText;
  InfoText = saved.infoText;
  MessageCatalog = saved.catalog;
  saved.open = false;
}

TestExtractionSummary TestExtractSelfExtractor(const std::string& path, const std::string& password,
                                               CreateObserver tested) {
  TestExtractionSummary summary;
  if (!OpenSelfExtractorSession(path, &summary.problem)) return summary;
  HostExtractionOptions options;
  options.password = password;
  options.dryRun = true;
  options.chooser = AnswerForTest;
  options.onCreate = tested;
  testPasswordGiven = !password.empty();
  testEncryptedSkipped = 0;
  HostExtractionResult run = RunSessionExtraction(options);
  CloseSession();
  summary.passed = run.code == 0;
  summary.tested = run.fileCount;
  summary.encryptedUnchecked = testEncryptedSkipped;
  if (!summary.passed) summary.problem = run.error.empty() ? "the run was abandoned" : TerminalError(run, false);
  return summary;
}

ScopedHostCodePage::ScopedHostCodePage(int codePage) { SetHostCodePage(static_cast<UINT>(codePage)); }

ScopedHostCodePage::~ScopedHostCodePage() { SetHostCodePage(kDefaultCodePage); }

std::string TerminalError(const HostExtractionResult& run, bool slashes) {
  std::string text = run.error;
  std::vector<std::string> names = run.names;
  if (slashes) {
    std::replace(text.begin(), text.end(), '\\', '/');
    for (std::string& name : names) std::replace(name.begin(), name.end(), '\\', '/');
  }
  for (const std::string& name : names) text = EscapeNameWithin(text, name);
  return text;
}
