// The extraction session. Opening saves the process-wide pointers, the header and the
// entry and run records that it replaces, and closing puts them back whole, so a session
// leaves the process as it found it (tests run sessions between other users of the same
// state).
#include "builder/sfx/host_extraction.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "builder/base/code_page.h"
#include "builder/sfx/disk_set.h"
#include "builder/base/file_write.h"
#include "builder/sfx/image_checksum.h"
#include "builder/base/terminal_text.h"
#include "builder/zip/zip_archive.h"
#include "control/abort_point.h"
#include "control/messages.h"
#include "control/shown_text.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/decrypt.h"
#include "decode/inflate.h"
#include "extract/aes_entry.h"
#include "extract/archive_input.h"
#include "extract/archive_walk.h"
#include "extract/extract_state.h"
#include "extract/output_staging.h"
#include "image/catalog_data.h"
#include "image/message_catalog.h"
#include "image/self_check.h"
#include "image/sfx_header.h"
#include "image/zip_signature.h"
#include "platform/host/host_drives.h"
#include "platform/host/host_ui.h"
#include "platform/host/host_wide.h"
#include "startup/prepare_image.h"

namespace {
// The stub, and with it the header, lies in the first 256 KiB of a self-extractor.
const size_t kHeaderSearchLength = 256 << 10;
// Plain archives up to this size are read whole to find their end record; beyond it only
// the tail where an end record with its longest comment and trailing bytes can stand.
const uint64_t kWholeReadLimit = uint64_t{1} << 30;
const size_t kEndRecordWindow = kEndRecordSize + 0xFFFF + (64 << 10);

struct SavedState {
  bool open = false;
  SfxHeaderRecord header;
  EntryRecord entry;
  RunRecord run;
  uint8_t* slideWindow;
  uint8_t* inputBuffer;
  uint8_t* outputBuffer;
  LPSTR messageBuffer;
  LPSTR captionText;
  LPSTR infoText;
  char* catalog;
};
SavedState saved;
std::vector<uint8_t> sessionHead;  // the file's first bytes, read once for the header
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
  saved.entry = CurrentEntry;
  saved.run = CurrentRun;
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
  ArchiveFile = 0;
  CurrentEntry = EntryRecord{};
  CurrentRun = RunRecord{};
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
uint64_t FindEndRecordOffset(const std::string& path) {
  std::vector<uint8_t> zip;
  std::string error;
  size_t end = 0;
  // A large archive is searched in the tail where its end record can lie, not read whole.
  uint64_t base = 0;
  struct stat status;
  if (stat(HostPath(path.c_str()).c_str(), &status) == 0 && static_cast<uint64_t>(status.st_size) > kWholeReadLimit) {
    base = static_cast<uint64_t>(status.st_size) - kEndRecordWindow;
    std::ifstream in(HostPath(path.c_str()), std::ios::binary);
    zip.resize(kEndRecordWindow);
    if (!in.seekg(static_cast<std::streamoff>(base)) ||
        !in.read(reinterpret_cast<char*>(zip.data()), static_cast<std::streamsize>(zip.size())))
      return 0;
  } else if (!ReadWholeFile(path, &zip, &error)) {
    return 0;
  }
  if (!FindEndRecord(zip, &end)) return 0;
  return base + end;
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
  std::vector<uint8_t>& head = sessionHead;
  head.resize(kHeaderSearchLength);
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
  switch (QuestionOf(box)) {
    case RunQuestion::kOverwrite:
      if (CurrentEntry.encrypted && !testPasswordGiven) {
        ++testEncryptedSkipped;
        return IDNO;
      }
      return IDYES;
    case RunQuestion::kDiskLabel: return IDABORT;
    case RunQuestion::kInsertDisk: return IDCANCEL;
    case RunQuestion::kAbort: return IDNO;
    case RunQuestion::kNone: return IDOK;
  }
  return IDOK;
}

bool IsDiskPrompt(const RecordedBox& box) {
  RunQuestion question = QuestionOf(box);
  return question == RunQuestion::kDiskLabel || question == RunQuestion::kInsertDisk;
}

// The error box that ended a run; a run abandoned at a question (a disk prompt) names
// that question. A confirmed abort question or Cancel at the overwrite question has none.
std::string EndingText(const std::vector<RecordedBox>& boxes) {
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
    if ((box->type & MB_ICONERROR) == MB_ICONERROR && QuestionOf(*box) == RunQuestion::kNone) return box->text;
  if (!boxes.empty() && IsDiskPrompt(boxes.back())) return boxes.back().text;
  return std::string();
}
}  // namespace

RunQuestion QuestionOf(const RecordedBox& box) {
  switch (box.type & 0xF) {
    case MB_YESNOCANCEL: return RunQuestion::kOverwrite;
    case MB_ABORTRETRYIGNORE: return RunQuestion::kDiskLabel;
    case MB_OKCANCEL: return RunQuestion::kInsertDisk;
    case MB_YESNO: return RunQuestion::kAbort;
    default: return RunQuestion::kNone;
  }
}

bool OpenSelfExtractorSession(const std::string& path, std::string* report) {
  SaveState();
  bool opened = SetProgramPath(path, report) && ReadHeader(path, report);
  if (opened) {
    AllocateTextBuffers();
    opened = RunArmedStep(PrepareImage, report);
  }
  int refusal = opened ? CheckPreparedImage() : kImagePasses;
  if (refusal != kImagePasses) {
    *report = MessageText(static_cast<MessageId>(refusal));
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
  uint64_t end = FindEndRecordOffset(path);
  header.endRecordOffset = static_cast<uint32_t>(end);
  header.endRecordOffsetHigh = static_cast<uint32_t>(end >> 32);
  SfxHeader = header;
  CurrentRun.disk = 1;
  bool opened = SetProgramPath(path, report);
  if (opened) {
    AllocateTextBuffers();
    opened = RunArmedStep(PrepareArchive, report);
  }
  if (!opened) CloseSession();
  return opened;
}

HostExtractionResult RunSessionExtraction(const HostExtractionOptions& options) {
  CurrentRun.bytesDone = CurrentRun.bytesAtLastUpdate = 0;
  CurrentRun.fileCount = 0;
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
  result.fileCount = CurrentRun.fileCount;
  result.bytesDone = CurrentRun.bytesDone;
  result.boxes = RecordedBoxes();
  if (result.code != 0) result.error = EndingText(result.boxes);
  result.names = {CurrentEntry.name, CurrentEntry.displayName};
  if (result.code != 0 && !MissingDiskReport().empty()) result.error += " (" + MissingDiskReport() + ")";

  // An AES entry's state ends with its run, so that later users of the refills (tests
  // of them) start without a cipher.
  AesEntry = AesEntryRecord();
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
  CurrentEntry = saved.entry;
  CurrentRun = saved.run;
  SlideWindow = saved.slideWindow;
  InputBuffer = saved.inputBuffer;
  OutputBuffer = saved.outputBuffer;
  MessageBuffer = saved.messageBuffer;
  CaptionText = saved.captionText;
  InfoText = saved.infoText;
  MessageCatalog = saved.catalog;
  if (MessageCatalog) UseMessageTable(MessageCatalog, CatalogOffsets);
  // The caption the session's option strings gave lived in its buffers.
  BoxCaption = nullptr;
  OptionCodePage = CatalogCodePage = CP_ACP;
  sessionHead.clear();
  saved.open = false;
}

const std::vector<uint8_t>& SessionFileHead() { return sessionHead; }

TestExtractionSummary TestExtractSelfExtractor(const std::string& path, const std::string& password,
                                               CreateObserver tested) {
  TestExtractionSummary summary;
  if (!OpenSelfExtractorSession(path, &summary.problem)) return summary;
  summary = TestExtractInSession(password, tested);
  CloseSession();
  return summary;
}

TestExtractionSummary TestExtractInSession(const std::string& password, CreateObserver tested, SessionRun run) {
  TestExtractionSummary summary;
  HostExtractionOptions options;
  options.password = password;
  options.dryRun = true;
  options.chooser = AnswerForTest;
  options.onCreate = tested;
  testPasswordGiven = !password.empty();
  testEncryptedSkipped = 0;
  HostExtractionResult result = run ? run(options, &testEncryptedSkipped) : RunSessionExtraction(options);
  summary.passed = result.code == 0;
  summary.tested = result.fileCount;
  summary.encryptedUnchecked = testEncryptedSkipped;
  if (!summary.passed) summary.problem = result.error.empty() ? "the run was abandoned" : TerminalError(result, false);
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
