// The folder zipper: walk, sort, then each entry converted and compressed (on several
// threads), and encrypted and written in the sorted order. Symbolic links inside the folder are zipped as what they point
// to; a link that leads outside it (unless asked for), a link back to a folder above it, a
// special file or a name Windows cannot hold is refused. What the exclusions match is
// never looked into.
#include "builder/zip/folder_zip.h"

#include <dirent.h>
#include <errno.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <set>

#include <libdeflate.h>

#include "builder/zip/aes_fields.h"
#include "builder/base/file_bytes.h"
#include "builder/base/ordered_work.h"
#include "builder/zip/stub_texts.h"
#include "builder/zip/zip_encrypt.h"
#include "builder/zip/zip_output.h"
#include "format/zip_format.h"

namespace {
const size_t kLongestName = 200;

const uint32_t kDosFolder = 0x10, kDosArchive = 0x20;

struct FolderItem {
  std::string path;  // relative, '/' between components, UTF-8 as on disk
  bool isFolder = false;
  uint64_t size = 0;
  int64_t modified = 0;
};

std::string SystemError(const std::string& path) { return path + ": " + strerror(errno); }

// Compares component by component, so that a folder's contents follow it directly.
std::string SortKey(const std::string& path) {
  std::string key = path;
  std::replace(key.begin(), key.end(), '/', '\0');
  return key;
}

// The names in a folder but "." and "..".
bool ListFolder(const std::string& host, std::vector<std::string>* names, std::string* error) {
  DIR* dir = opendir(host.c_str());
  if (!dir) {
    *error = SystemError(host);
    return false;
  }
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names->push_back(entry->d_name);
    errno = 0;
  }
  bool readFailed = errno != 0;
  closedir(dir);
  if (readFailed) *error = SystemError(host);
  return !readFailed;
}

// The path with every link resolved, or "" when it cannot be resolved.
std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool LiesInside(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

class FolderWalk {
 public:
  FolderWalk(const std::string& root, const FolderZipOptions& options)
      : root_(root), resolvedRoot_(ResolvedPath(root)), options_(options) {}

  // Walks the whole folder; the links found leading outside it are refused together.
  bool WalkAll(std::vector<FolderItem>* items, std::string* error) {
    if (!Walk("", items, error)) return false;
    if (outsideLinks_.empty()) return true;
    std::sort(outsideLinks_.begin(), outsideLinks_.end());
    *error = root_ + ": symbolic links lead outside the folder (--follow-outside-links takes them):";
    for (const std::string& link : outsideLinks_) *error += "\n  " + link;
    return false;
  }

  bool Walk(const std::string& relative, std::vector<FolderItem>* items, std::string* error) {
    std::string host = relative.empty() ? root_ : root_ + "/" + relative;
    struct stat info;
    if (stat(host.c_str(), &info) != 0) {
      *error = SystemError(host);
      return false;
    }
    const std::pair<dev_t, ino_t> self(info.st_dev, info.st_ino);
    if (!ancestors_.insert(self).second) {
      *error = host + ": a symbolic link leads back to a folder above it";
      return false;
    }
    std::vector<std::string> names;
    if (!ListFolder(host, &names, error)) return false;
    for (const std::string& name : names) {
      FolderItem item;
      item.path = relative.empty() ? name : relative + "/" + name;
      std::string itemHost = root_ + "/" + item.path;
      if (stat(itemHost.c_str(), &info) != 0) {
        if (IsExcluded(item.path, false, options_.exclude)) continue;
        *error = SystemError(itemHost);
        return false;
      }
      item.modified = info.st_mtime;
      if (IsExcluded(item.path, S_ISDIR(info.st_mode), options_.exclude) ||
          options_.leaveOut.count({info.st_dev, info.st_ino}))
        continue;
      if (LeadsOutside(itemHost)) continue;
      if (S_ISDIR(info.st_mode)) {
        item.isFolder = true;
        items->push_back(item);
        if (!Walk(item.path, items, error)) return false;
      } else if (S_ISREG(info.st_mode)) {
        item.size = static_cast<uint64_t>(info.st_size);
        items->push_back(item);
      } else {
        *error = itemHost + ": neither a file nor a folder";
        return false;
      }
    }
    ancestors_.erase(self);
    return true;
  }

 private:
  // A link whose resolved target lies outside the folder is noted, and not looked into,
  // unless such links are to be followed.
  bool LeadsOutside(const std::string& itemHost) {
    struct stat link;
    if (options_.followOutsideLinks || lstat(itemHost.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
    std::string target = ResolvedPath(itemHost);
    if (!resolvedRoot_.empty() && LiesInside(target, resolvedRoot_)) return false;
    outsideLinks_.push_back(itemHost + " -> " + target);
    return true;
  }

  std::string root_, resolvedRoot_;
  std::vector<std::string> outsideLinks_;
  const FolderZipOptions& options_;
  std::set<std::pair<dev_t, ino_t>> ancestors_;
};

// What Windows refuses in a file or folder name, or "" when the name can be created.
std::string WindowsNameProblem(const std::string& path) {
  for (unsigned char c : path) {
    if (c < 0x20) return "it holds a control character";
    if (c == '\\') return "it holds a backslash, which Windows takes for a folder separator";
    if (strchr("<>:\"|?*", c)) return std::string("Windows does not allow \"") + static_cast<char>(c) + "\" in names";
  }
  return "";
}

// One compressor per thread: a compressor holds its state between calls.
struct Compressors {
  std::vector<libdeflate_compressor*> handles;
  Compressors(int count, int level) {
    for (int i = 0; i < count; ++i) handles.push_back(libdeflate_alloc_compressor(level));
  }
  ~Compressors() {
    for (libdeflate_compressor* handle : handles) libdeflate_free_compressor(handle);
  }
  bool Allocated() const {
    for (libdeflate_compressor* handle : handles)
      if (!handle) return false;
    return true;
  }
};

// A file's entry and data as packed by a thread, before encryption. Data kept as it is
// stays where the file's bytes were taken (a large file's mapping) until it is written.
struct PackedFile {
  OutputEntry entry;
  std::vector<uint8_t> stored;
  FileBytes file;
  bool inFile = false;  // the data as stored is the file's bytes, not in `stored`
  bool packed = false;
  std::string error;

  const uint8_t* Data() const { return inFile ? file.data() : stored.data(); }
  size_t Size() const { return inFile ? file.size() : stored.size(); }
  void TakeIntoMemory() {
    if (inFile) stored.assign(file.data(), file.data() + file.size());
    inFile = false;
    file = FileBytes();
  }
};

// The entry's fields but for its data: the name as stored (stub_texts.h), the time, the attributes.
bool DescribeItem(const FolderItem& item, const std::string& host, const FolderZipOptions& options,
                  OutputEntry* entry, std::string* error) {
  std::string problem = WindowsNameProblem(item.path);
  StoredName stored;
  if (!problem.empty() || !StoreName(item.path + (item.isFolder ? "/" : ""), options.codePage, &stored, &problem)) {
    *error = host + ": " + problem;
    return false;
  }
  entry->name = stored.bytes;
  entry->flags = FlagsForStoredName(entry->flags, stored);
  entry->versionMadeBy = MadeByForStoredName(entry->versionMadeBy, stored);
  entry->localExtra = entry->centralExtra = stored.unicodePath;
  if (entry->name.size() > kLongestName) {
    *error = host + ": the name in the archive is longer than 200 bytes";
    return false;
  }
  uint32_t stamp = DosDateTime(options.fixedTimeSet ? options.fixedTime : item.modified, options.fixedTimeSet);
  entry->date = static_cast<uint16_t>(stamp >> 16);
  entry->time = static_cast<uint16_t>(stamp);
  entry->externalAttributes = item.isFolder ? kDosFolder : kDosArchive;
  return true;
}

// The password as each kind of encryption takes it.
struct Passwords {
  std::string utf8;    // AES; "" when nothing is encrypted
  std::string stored;  // the traditional cipher: in the texts' code page
  uint8_t encryption;
};

// An AES entry (AE-2): method 99 with the real method in its AES block, and no CRC, as
// the authentication code checks the data.
bool EncryptWithAes(const std::string& password, uint8_t strength, OutputEntry* entry, std::vector<uint8_t>* stored,
                    std::string* error) {
  std::vector<uint8_t> encrypted;
  if (!EncryptAesEntry(password, strength, *stored, &encrypted, error)) return false;
  stored->swap(encrypted);
  std::vector<uint8_t> block = AesBlock(AesFields{kAesVersionNoCrc, "AE", strength, entry->method});
  entry->localExtra.insert(entry->localExtra.end(), block.begin(), block.end());
  entry->centralExtra.insert(entry->centralExtra.end(), block.begin(), block.end());
  entry->method = kMethodAes;
  entry->versionNeeded = 51;
  entry->crc = 0;
  return true;
}

// A file's data as stored: taken whole (file_bytes.h), its CRC and size noted in the
// entry, deflated in one call when that is smaller, else kept as taken. Any thread:
// libdeflate's CRC keeps no state between calls, as the stub's table-driven one does.
bool PackFile(const std::string& host, libdeflate_compressor* compressor, PackedFile* packed, std::string* error) {
  FileBytes file;
  if (!file.Open(host, error)) return false;
  OutputEntry* entry = &packed->entry;
  entry->crc = libdeflate_crc32(0, file.data(), file.size());
  entry->uncompressedSize = file.size();
  entry->method = DeflateSmaller(compressor, file.data(), file.size(), &packed->stored) ? kMethodDeflated
                                                                                        : kMethodStored;
  if (entry->method == kMethodStored) {
    packed->file = std::move(file);
    packed->inFile = true;
  }
  return true;
}

// The packed data encrypted under the password, on the zip's own thread: the traditional
// cipher's keys are process-wide (AES: the password in UTF-8; the traditional cipher: in
// the texts' code page).
bool EncryptPacked(const Passwords& password, PackedFile* file, std::string* error) {
  file->TakeIntoMemory();
  file->entry.flags |= kFlagEncrypted;
  if (password.encryption != kZipCrypto)
    return EncryptWithAes(password.utf8, password.encryption, &file->entry, &file->stored, error);
  std::vector<uint8_t> encrypted;
  if (!EncryptEntry(password.stored, static_cast<uint8_t>(file->entry.crc >> 24), file->stored, &encrypted, error))
    return false;
  file->stored.swap(encrypted);
  return true;
}
}  // namespace

// Raw Deflate at the compressor's level; false when it would not be smaller than the data.
// The room for the result is left uninitialised: of a large file's room, only the pages
// the compressed bytes reach are ever taken from the system.
bool DeflateSmaller(libdeflate_compressor* compressor, const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  if (size == 0) return false;
  std::unique_ptr<uint8_t[]> room(new uint8_t[size - 1]);
  size_t deflated = libdeflate_deflate_compress(compressor, data, size, room.get(), size - 1);
  out->assign(room.get(), room.get() + deflated);
  return deflated != 0;
}

bool IsExcluded(const std::string& path, bool isFolder, const std::vector<std::string>& patterns) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (std::string pattern : patterns) {
    if (!pattern.empty() && pattern.back() == '/') {
      if (!isFolder) continue;
      pattern.pop_back();
    }
    if (fnmatch(pattern.c_str(), path.c_str(), 0) == 0 || fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

bool ParseSourceDateEpoch(const std::string& text, int64_t* time, std::string* error) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
    *error = "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not \"" + text + "\"";
    return false;
  }
  *time = std::stoll(text);
  return true;
}

uint32_t DosDateTime(int64_t time, bool utc) {
  time_t t = static_cast<time_t>(time);
  struct tm parts;
  if (!(utc ? gmtime_r(&t, &parts) : localtime_r(&t, &parts)) || parts.tm_year < 80)
    return 1u << 21 | 1u << 16;  // 1980-01-01 00:00:00
  if (parts.tm_year > 207) return 127u << 25 | 12 << 21 | 31 << 16 | 23 << 11 | 59 << 5 | 29;
  return static_cast<uint32_t>(parts.tm_year - 80) << 25 | static_cast<uint32_t>(parts.tm_mon + 1) << 21 |
         static_cast<uint32_t>(parts.tm_mday) << 16 | static_cast<uint32_t>(parts.tm_hour) << 11 |
         static_cast<uint32_t>(parts.tm_min) << 5 | static_cast<uint32_t>(parts.tm_sec / 2);
}

bool ZipFolder(const std::string& folder, const FolderZipOptions& options, std::vector<uint8_t>* zip,
               std::string* error) {
  Passwords password{options.password, std::string(), options.encryption};
  if (!options.password.empty() && !StorePassword(options.password, options.codePage, &password.stored, error))
    return false;
  std::vector<FolderItem> items;
  if (!FolderWalk(folder, options).WalkAll(&items, error)) return false;
  std::sort(items.begin(), items.end(),
            [](const FolderItem& a, const FolderItem& b) { return SortKey(a.path) < SortKey(b.path); });
  uint64_t total = 0, done = 0;
  for (const FolderItem& item : items) total += item.size;

  const int threads = std::max(1, options.threads);
  Compressors compressors(threads, options.level);
  if (!compressors.Allocated()) {
    *error = "out of memory";
    return false;
  }
  ZipOutput output;
  // A slot per item, filled only while the item is between its thread and the archive.
  std::vector<std::unique_ptr<PackedFile>> packed(items.size());
  auto pack = [&](size_t i, int thread) {
    const FolderItem& item = items[i];
    const std::string host = folder + "/" + item.path;
    std::unique_ptr<PackedFile> file(new PackedFile);
    file->packed = DescribeItem(item, host, options, &file->entry, &file->error) &&
                   (item.isFolder || PackFile(host, compressors.handles[thread], file.get(), &file->error));
    packed[i] = std::move(file);
  };
  auto add = [&](size_t i) {
    const FolderItem& item = items[i];
    std::unique_ptr<PackedFile> file = std::move(packed[i]);
    if (!file->packed ||
        (!item.isFolder && !password.utf8.empty() && !EncryptPacked(password, file.get(), &file->error))) {
      *error = file->error;
      return false;
    }
    if (!output.Add(file->entry, file->Data(), file->Size(), error)) {
      *error = folder + "/" + item.path + ": " + *error;
      return false;
    }
    done += item.size;
    if (options.progress && !item.isFolder) options.progress(done, total);
    return true;
  };
  return RunInOrder(items.size(), threads, pack, add) && output.Finish("", zip, error);
}
