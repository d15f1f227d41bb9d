// Host disk changes for spanned sets. The disk a prompt asks for is read from the prompt's
// own text, formatted from the program's stored texts.
#include "builder/sfx/disk_set.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "builder/base/file_write.h"
#include "builder/sfx/image_checksum.h"
#include "builder/sfx/span_writer.h"
#include "image/message_catalog.h"
#include "image/self_check.h"
#include "image/sfx_header.h"
#include "platform/host/host_drives.h"

namespace {
// The stub, and with it the header, lies in the first 256 KiB of a self-extractor.
const size_t kHeaderSearchLength = 256 << 10;
// The drive letter under which the set's disks appear to the program.
const char kDrive = 'A';

// State shared by ProgramPathForSet, AnswerDiskPrompt and UnmapDiskSet. It is set when a spanned
// set is mapped and cleared by UnmapDiskSet.
bool mapped;
std::string setRoot;       // the folder that holds disk1, disk2, ...
std::string firstDisk;     // the program's folder
std::string missingReport;

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Disk 1 is the folder the program was opened from, and disk N is setRoot/diskN. This matches the
// layout that WriteDiskFolders writes.
std::string DiskFolder(int number) { return number == 1 ? firstDisk : setRoot + "/disk" + std::to_string(number); }

void PutDiskIn(const std::string& folder, int number) {
  // Mounts the folder on the drive as a removable disk with that disk's label, so that changing
  // folders acts as a disk change.
  SetHostDrive(kDrive, folder, DRIVE_REMOVABLE, DiskLabel(static_cast<size_t>(number)));
}

// The number that stands for the first "%d" of a stored text in a prompt made from it.
bool NumberInPrompt(MessageId id, const std::string& text, int* number) {
  // Only the text before the first %d must match the prompt exactly, and the number is read where
  // %d stood. With a format beginning "Disk %d" and the prompt "Disk 3 of 5", the result is 3.
  const char* format = MessageText(id);
  const char* field = format ? strstr(format, "%d") : nullptr;
  if (!field) return false;
  size_t prefix = static_cast<size_t>(field - format);
  if (text.compare(0, prefix, format, prefix) != 0) return false;
  size_t at = prefix;
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  *number = 0;
  // A set has at most kMostDisks disks; a longer number names none of them.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    *number = *number * 10 + (text[at] - '0');
    if (*number > static_cast<int>(kMostDisks)) return false;
  }
  return true;
}

}  // namespace

std::string DiskLabel(size_t number) {
  char label[16];
  snprintf(label, sizeof label, "PKBACK# %03zu", number);
  return label;
}

bool ProgramPathForSet(const std::string& path, std::string* programPath, std::string* error) {
  if (!CheckRegularFile(path, error)) return false;
  // Cleared so that an empty read reports the errno of the open or read, not one left from an
  // earlier call.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> head(kHeaderSearchLength);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  // Only the first 256 KiB are read, and head shrinks to the bytes actually read. An empty head is
  // treated as a read failure.
  long offset = head.empty() ? -1 : FindSfxHeader(head, head.size());
  if (offset < 0 || static_cast<size_t>(offset) + sizeof(SfxHeaderRecord) > head.size()) {
    *error = head.empty() ? CannotMessage("read", path, errno) : "no self-extractor header in " + path;
    // A file that starts with PK and 3,4 or 5,6 begins like a ZIP archive, and the error gets a
    // hint on building a self-extractor from it.
    const bool plainZip = head.size() >= 4 && head[0] == 'P' && head[1] == 'K' &&
                          ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
    if (plainZip) *error += ": it is a plain ZIP archive; tarvex-sfx build -o OUT.exe " + path + " makes one of it";
    return false;
  }
  // Any earlier set's drive and report are dropped before this program is examined, whether or not
  // it is spanned.
  UnmapDiskSet();
  *programPath = path;
  if (!(ReadSfxHeader(head, static_cast<size_t>(offset)).flags & FlagSpanned)) return true;
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t parent = folder.find_last_of('/');
  // The program lies in disk1, so the set root is disk1's parent: a/set/disk1/x.exe gives a/set,
  // disk1/x.exe gives ".", and x.exe alone gives "..".
  setRoot = parent == std::string::npos ? "." : folder.substr(0, parent);
  if (parent == std::string::npos && folder == ".") setRoot = "..";
  firstDisk = folder;
  mapped = true;
  PutDiskIn(folder, 1);
  *programPath = std::string(1, kDrive) + ":\\" + name;
  return true;
}

int AnswerDiskPrompt(const RecordedBox& box) {
  if (!mapped) return 0;
  int number = 0;
  // The box type's low four bits give its buttons. A wrong-label prompt uses Abort/Retry/Ignore
  // and an insert-disk prompt uses OK/Cancel, and each must also match its stored text.
  bool labelPrompt = (box.type & 0xF) == MB_ABORTRETRYIGNORE && NumberInPrompt(MsgWrongDisk, box.text, &number);
  bool diskPrompt = (box.type & 0xF) == MB_OKCANCEL && NumberInPrompt(MsgInsertDisk, box.text, &number);
  if (!labelPrompt && !diskPrompt) return 0;
  if (!IsFolder(DiskFolder(number))) {
    missingReport = "disk " + std::to_string(number) + " of the set is missing: there is no folder " +
                    DiskFolder(number);
    // A missing folder answers Abort or Cancel and keeps the reason for MissingDiskReport.
    return labelPrompt ? IDABORT : IDCANCEL;
  }
  // The asked-for folder is mounted in place of the current one before Retry or OK answers the
  // box.
  PutDiskIn(DiskFolder(number), number);
  return labelPrompt ? IDRETRY : IDOK;
}

std::string MissingDiskReport() { return missingReport; }

void UnmapDiskSet() {
  // The drive is removed only when it is mapped, and the report is cleared with it.
  if (mapped) RemoveHostDrive(kDrive);
  mapped = false;
  missingReport.clear();
}
