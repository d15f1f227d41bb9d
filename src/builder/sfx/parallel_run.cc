// Worker processes over one extraction session. A worker decides an entry at its
// existence look-up or its overwrite question: it claims the entry in a table shared by
// all workers, or passes it over as a file it keeps. Every worker reads every record, so a
// damaged header fails in each of them alike; only an entry's data is one worker's.
#include "builder/sfx/parallel_run.h"

#include <errno.h>
#include <sched.h>
#include <stdint.h>
#include <stdio.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/startup_state.h"
#include "extract/extract_state.h"
#include "platform/host/host_drives.h"
#include "platform/host/host_output.h"
#include "platform/win32.h"

namespace {
const int kMostWorkers = 64;
// Entries are claimed in a table of this many slots (pages are touched only as used);
// entries past it go to the first worker.
const int64_t kClaimSlots = int64_t{1} << 22;
const int64_t kNoFailure = INT64_MAX;

// A failure's place in archive order: 2n from entry n's header through its data, 2n + 1
// after a worker passed entry n over (the records that follow it).
struct WorkerReport {
  int finished;  // the worker wrote its report
  int code;
  int fileCount;
  uint32_t bytesDone;
  int summed;
  int64_t failure;  // the place of the run's failure; kNoFailure after a run that passed or was stopped
  char error[8192];
  char name[kOutputPathCapacity];
  char displayName[kOutputPathCapacity];
};

struct SharedTable {
  int64_t firstFailure;             // the earliest failure's place any worker has met
  int64_t decoding[kMostWorkers];   // the entry each worker has claimed last, 0 when none
  WorkerReport reports[kMostWorkers];
  uint8_t claimed[kClaimSlots];     // 1 once a worker has claimed the entry
};

// Where a worker's output for an entry starts in its captured stdout and stderr.
struct OutputMark {
  int64_t entry;
  off_t out;
  off_t err;
};

struct CreatedFile {
  int64_t entry;
  std::string path;
};

// The worker's own state, in the child process only.
struct WorkerState {
  SharedTable* shared;
  int index;
  bool dryRun;
  HostExtractionOptions inner;  // the caller's chooser and observer
  int* summed;
  int64_t entryDecided;  // the last entry claimed or passed over
  bool owned;
  bool stopped;          // the worker gave up because an earlier entry failed
  std::vector<OutputMark> marks;
  std::vector<CreatedFile> created;
  std::vector<CreatedFile> folders;  // host paths of the folders made
};
WorkerState worker;
int workerCount = 1;  // RunOnWorkers's

int64_t Load(const int64_t* value) { return __atomic_load_n(value, __ATOMIC_SEQ_CST); }
void Store(int64_t* value, int64_t to) { __atomic_store_n(value, to, __ATOMIC_SEQ_CST); }

void PublishFailure(int64_t place) {
  int64_t seen = Load(&worker.shared->firstFailure);
  while (place < seen &&
         !__atomic_compare_exchange_n(&worker.shared->firstFailure, &seen, place, false, __ATOMIC_SEQ_CST,
                                      __ATOMIC_SEQ_CST)) {
  }
}

bool PastFirstFailure(int64_t entry) { return 2 * entry > Load(&worker.shared->firstFailure); }

// The output printed from here on belongs to `entry`.
void MarkEntry(int64_t entry) {
  if (!worker.marks.empty() && worker.marks.back().entry == entry) return;
  fflush(stdout);
  fflush(stderr);
  worker.marks.push_back({entry, lseek(STDOUT_FILENO, 0, SEEK_CUR), lseek(STDERR_FILENO, 0, SEEK_CUR)});
}

// The worker's claim is published before it is tried, so that a worker waiting on the
// entries before its own never misses one being decoded.
bool OwnsEntry(int64_t entry) {
  if (entry == worker.entryDecided) return worker.owned;
  worker.entryDecided = entry;
  int64_t* decoding = &worker.shared->decoding[worker.index];
  Store(decoding, entry);
  if (entry < kClaimSlots)
    worker.owned = __atomic_exchange_n(&worker.shared->claimed[entry], 1, __ATOMIC_SEQ_CST) == 0;
  else
    worker.owned = worker.index == 0;
  if (!worker.owned) Store(decoding, 0);
  return worker.owned;
}

// An existing file is replaced only when no earlier entry can fail any more: every
// earlier entry is claimed, so it is enough that no other worker still decodes one.
// Each wait is on a worker with an earlier entry, so the waits end.
bool WaitForEarlierEntries(int64_t entry) {
  for (;;) {
    bool busy = false;
    for (int k = 0; k < kMostWorkers; ++k) {
      int64_t other = k == worker.index ? 0 : Load(&worker.shared->decoding[k]);
      busy = busy || (other != 0 && other < entry);
    }
    if (!busy) return !PastFirstFailure(entry);
    if (PastFirstFailure(entry)) return false;
    usleep(200);
  }
}

int Stop() {
  worker.stopped = true;
  return IDCANCEL;
}

int AskCaller(const RecordedBox& box) { return worker.inner.chooser ? worker.inner.chooser(box) : FirstButton(box.type); }

int ChooseOnWorker(const RecordedBox& box) {
  if (QuestionOf(box) != RunQuestion::kOverwrite) return AskCaller(box);
  const int64_t entry = CurrentRun.entriesRead;
  MarkEntry(entry);
  if (PastFirstFailure(entry)) return Stop();
  if (!OwnsEntry(entry)) return IDNO;
  int answer = AskCaller(box);
  if (answer == IDYES && !worker.dryRun && !WaitForEarlierEntries(entry)) return Stop();
  return answer;
}

// An extraction's entry that the worker does not claim reads as existing, so that its
// overwrite question comes and passes it over; a claimed one reads as it is.
bool ReadsAsExisting(LPCSTR path) {
  if (HostPath(path) != HostPath(CurrentEntry.name)) return false;
  const int64_t entry = CurrentRun.entriesRead;
  MarkEntry(entry);
  return PastFirstFailure(entry) || !OwnsEntry(entry);
}

void NoteFolderMade(const std::string& hostPath) {
  worker.folders.push_back({CurrentRun.entriesRead, hostPath});
}

void NoteCreated(LPCSTR path) {
  worker.created.push_back({CurrentRun.entriesRead, path});
  if (worker.inner.onCreate) worker.inner.onCreate(path);
}

int64_t FailurePlace(int code) {
  if (code == 0 || worker.stopped) return kNoFailure;
  const int64_t entry = CurrentRun.entriesRead;
  return 2 * entry + (entry == worker.entryDecided && !worker.owned ? 1 : 0);
}

void CopyBounded(char* to, size_t size, const std::string& from) {
  size_t length = std::min(size - 1, from.size());
  memcpy(to, from.data(), length);
  to[length] = 0;
}

void WriteAll(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t put = write(fd, at, size);
    if (put <= 0) return;
    at += put;
    size -= static_cast<size_t>(put);
  }
}

void Append(std::string* notes, const void* data, size_t size) {
  notes->append(static_cast<const char*>(data), size);
}

void AppendPaths(std::string* notes, const std::vector<CreatedFile>& paths) {
  uint64_t count = paths.size();
  Append(notes, &count, sizeof count);
  for (const CreatedFile& file : paths) {
    uint64_t length = file.path.size();
    Append(notes, &file.entry, sizeof file.entry);
    Append(notes, &length, sizeof length);
    Append(notes, file.path.data(), file.path.size());
  }
}

// The marks, then the files created, then the folders made: counts first, each path
// with its length; in one write (a verify of 812 files made 2,444 writes otherwise).
void WriteNotes(int fd) {
  std::string notes;
  uint64_t count = worker.marks.size();
  Append(&notes, &count, sizeof count);
  Append(&notes, worker.marks.data(), worker.marks.size() * sizeof(OutputMark));
  AppendPaths(&notes, worker.created);
  AppendPaths(&notes, worker.folders);
  WriteAll(fd, notes.data(), notes.size());
}

// A worker's archive handle must be its own: a forked descriptor shares its position.
void ReopenArchive() {
  HFILE own = _lopen(ProgramPath, OF_READ | OF_SHARE_DENY_WRITE);
  if (own == HFILE_ERROR) _exit(3);
  dup2(own, ArchiveFile);
  _lclose(own);
}

[[noreturn]] void RunWorker(SharedTable* shared, int index, const HostExtractionOptions& options, int* summed,
                            int out, int err, int notes, pid_t parent) {
  // A worker ends with the command: an interrupt of the parent alone ends it as well.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(3);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  ReopenArchive();
  worker = WorkerState();
  worker.shared = shared;
  worker.index = index;
  worker.dryRun = options.dryRun;
  worker.inner = options;
  worker.summed = summed;
  HostExtractionOptions mine = options;
  mine.chooser = ChooseOnWorker;
  mine.onCreate = NoteCreated;
  if (!options.dryRun) {
    mine.overwriteAll = false;  // the worker must see each entry's existence look-up
    SetHostExistingPathHook(ReadsAsExisting);
    SetHostSharedFolders(NoteFolderMade);
  }
  HostExtractionResult run = RunSessionExtraction(mine);
  SetHostExistingPathHook(nullptr);
  fflush(stdout);
  fflush(stderr);
  WorkerReport& report = shared->reports[index];
  report.code = run.code;
  report.fileCount = run.fileCount;
  report.bytesDone = run.bytesDone;
  report.summed = summed ? *summed : 0;
  report.failure = FailurePlace(run.code);
  CopyBounded(report.error, sizeof report.error, run.error);
  CopyBounded(report.name, sizeof report.name, run.names[0]);
  CopyBounded(report.displayName, sizeof report.displayName, run.names[1]);
  WriteNotes(notes);
  PublishFailure(report.failure);
  Store(&shared->decoding[index], 0);
  report.finished = 1;
  _exit(0);
}

struct WorkerFiles {
  FILE* out = nullptr;
  FILE* err = nullptr;
  FILE* notes = nullptr;
  pid_t pid = -1;
};

std::string ReadRange(FILE* file, off_t from, off_t to) {
  std::string bytes(static_cast<size_t>(to - from), '\0');
  ssize_t got = bytes.empty() ? 0 : pread(fileno(file), &bytes[0], bytes.size(), from);
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

off_t SizeOf(FILE* file) { return lseek(fileno(file), 0, SEEK_END); }

bool ReadExactly(int fd, void* data, size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    ssize_t got = read(fd, at, size);
    if (got <= 0) return false;
    at += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// One entry's output from one worker.
struct Segment {
  int64_t entry;
  int worker;
  std::string out, err;
};

bool ReadPaths(int fd, std::vector<CreatedFile>* paths) {
  uint64_t count = 0;
  if (!ReadExactly(fd, &count, sizeof count)) return false;
  for (uint64_t i = 0; i < count; ++i) {
    CreatedFile file;
    uint64_t length = 0;
    if (!ReadExactly(fd, &file.entry, sizeof file.entry) || !ReadExactly(fd, &length, sizeof length)) return false;
    file.path.resize(length);
    if (length > 0 && !ReadExactly(fd, &file.path[0], length)) return false;
    paths->push_back(file);
  }
  return true;
}

void ReadNotes(FILE* notes, std::vector<OutputMark>* marks, std::vector<CreatedFile>* created,
               std::vector<CreatedFile>* folders) {
  int fd = fileno(notes);
  lseek(fd, 0, SEEK_SET);
  uint64_t count = 0;
  if (!ReadExactly(fd, &count, sizeof count)) return;
  marks->resize(count);
  if (!ReadExactly(fd, marks->data(), count * sizeof(OutputMark))) return marks->clear();
  if (ReadPaths(fd, created)) ReadPaths(fd, folders);
}

// The files of entries after the last one shown, then the folders made for them, deepest
// first and only while empty: a folder an earlier entry put a file in stays.
void RemoveWhatLaterEntriesMade(const std::vector<CreatedFile>& created, std::vector<CreatedFile> folders,
                                int64_t lastEntryShown) {
  for (const CreatedFile& file : created)
    if (file.entry > lastEntryShown) DeleteFileA(file.path.c_str());
  std::sort(folders.begin(), folders.end(),
            [](const CreatedFile& a, const CreatedFile& b) { return a.path.size() > b.path.size(); });
  for (const CreatedFile& folder : folders)
    if (folder.entry > lastEntryShown) rmdir(folder.path.c_str());
}

void CloseFiles(std::vector<WorkerFiles>* files) {
  for (WorkerFiles& f : *files)
    for (FILE* file : {f.out, f.err, f.notes})
      if (file) fclose(file);
}

bool IsInterrupt(int signal) { return signal == SIGINT || signal == SIGTERM || signal == SIGHUP; }

// Waits for every worker; one that ends is no longer decoding anything, whatever became
// of it, so that no other worker waits on it. A worker ended by an interrupt ends the
// others by it too; the interrupt is returned, 0 when there was none.
int WaitForWorkers(SharedTable* shared, std::vector<WorkerFiles>* files) {
  size_t left = 0;
  for (const WorkerFiles& f : *files) left += f.pid > 0 ? 1 : 0;
  int interrupt = 0;
  while (left > 0) {
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0 && errno == EINTR) continue;
    if (pid < 0) break;
    for (size_t k = 0; k < files->size(); ++k) {
      if ((*files)[k].pid != pid) continue;
      Store(&shared->decoding[k], 0);
      --left;
      (*files)[k].pid = -1;
    }
    if (interrupt == 0 && WIFSIGNALED(status) && IsInterrupt(WTERMSIG(status))) {
      interrupt = WTERMSIG(status);
      for (const WorkerFiles& f : *files)
        if (f.pid > 0) kill(f.pid, interrupt);
    }
  }
  return interrupt;
}
}  // namespace

void SetWorkerCount(int workers) { workerCount = workers; }

HostExtractionResult RunOnWorkers(const HostExtractionOptions& options, int* summed) {
  return RunSessionExtractionOnWorkers(options, workerCount, summed);
}

int DefaultJobCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

HostExtractionResult RunSessionExtractionOnWorkers(const HostExtractionOptions& options, int workers, int* summed) {
  workers = std::min(workers, kMostWorkers);
  if (workers <= 1 || CurrentRun.spanned) return RunSessionExtraction(options);
  void* mapped = mmap(nullptr, sizeof(SharedTable), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return RunSessionExtraction(options);
  SharedTable* shared = static_cast<SharedTable*>(mapped);
  shared->firstFailure = kNoFailure;
  const int summedBefore = summed ? *summed : 0;

  std::vector<WorkerFiles> files(static_cast<size_t>(workers));
  const pid_t parent = getpid();
  fflush(stdout);
  fflush(stderr);
  bool started = true;
  for (int k = 0; k < workers && started; ++k) {
    WorkerFiles& f = files[static_cast<size_t>(k)];
    f.out = tmpfile();
    f.err = tmpfile();
    f.notes = tmpfile();
    started = f.out && f.err && f.notes && (f.pid = fork()) >= 0;
    if (started && f.pid == 0)
      RunWorker(shared, k, options, summed, fileno(f.out), fileno(f.err), fileno(f.notes), parent);
  }
  // An interrupt of a worker is the command's: this process ends by it as well, through
  // the handlers that remove its own unfinished files.
  if (int interrupt = WaitForWorkers(shared, &files)) {
    CloseFiles(&files);
    munmap(mapped, sizeof(SharedTable));
    kill(getpid(), interrupt);
    HostExtractionResult interrupted;  // only when the interrupt is ignored
    interrupted.error = "interrupted";
    interrupted.names = {"", ""};
    return interrupted;
  }

  HostExtractionResult result;
  result.code = 0;
  int failing = -1;
  bool lost = !started;
  for (int k = 0; k < workers; ++k) {
    const WorkerReport& report = shared->reports[k];
    if (!report.finished) {
      lost = true;
      continue;
    }
    if (report.failure < (failing < 0 ? kNoFailure : shared->reports[failing].failure)) failing = k;
  }
  const int64_t lastEntryShown = failing < 0 ? INT64_MAX : shared->reports[failing].failure / 2;

  // The output of the entries up to the failing one, in archive order.
  std::vector<Segment> segments;
  std::vector<CreatedFile> created, folders;
  for (int k = 0; k < workers; ++k) {
    WorkerFiles& f = files[static_cast<size_t>(k)];
    if (!shared->reports[k].finished) continue;
    std::vector<OutputMark> marks;
    std::vector<CreatedFile> made;
    ReadNotes(f.notes, &marks, &made, &folders);
    marks.insert(marks.begin(), OutputMark{0, 0, 0});
    const off_t outEnd = SizeOf(f.out), errEnd = SizeOf(f.err);
    for (size_t m = 0; m < marks.size(); ++m) {
      if (marks[m].entry > lastEntryShown) break;
      const bool last = m + 1 == marks.size();
      segments.push_back({marks[m].entry, k, ReadRange(f.out, marks[m].out, last ? outEnd : marks[m + 1].out),
                          ReadRange(f.err, marks[m].err, last ? errEnd : marks[m + 1].err)});
    }
    created.insert(created.end(), made.begin(), made.end());
  }
  std::stable_sort(segments.begin(), segments.end(),
                   [](const Segment& a, const Segment& b) { return a.entry < b.entry; });
  for (const Segment& segment : segments) {
    fwrite(segment.out.data(), 1, segment.out.size(), stdout);
    fflush(stdout);
    fwrite(segment.err.data(), 1, segment.err.size(), stderr);
  }

  int counted = 0;
  for (int k = 0; k < workers; ++k) {
    const WorkerReport& report = shared->reports[k];
    result.bytesDone += report.bytesDone;
    counted += report.summed - summedBefore;
  }
  for (int k = 0; k < workers && failing < 0; ++k) result.fileCount += shared->reports[k].fileCount;
  for (const CreatedFile& file : created) result.fileCount += failing >= 0 && file.entry <= lastEntryShown ? 1 : 0;
  if (summed) *summed = summedBefore + counted;
  if (failing >= 0) {
    const WorkerReport& report = shared->reports[failing];
    result.code = report.code;
    result.error = report.error;
    result.names = {report.name, report.displayName};
    // A one-process run would have stopped here: what later entries created goes again.
    if (!options.dryRun) RemoveWhatLaterEntriesMade(created, folders, lastEntryShown);
  } else if (lost) {
    result.code = 2;
    result.error = "a worker process ended without its report";
    result.names = {"", ""};
  } else {
    result.names = {CurrentEntry.name, CurrentEntry.displayName};
  }
  CloseFiles(&files);
  munmap(mapped, sizeof(SharedTable));
  return result;
}
