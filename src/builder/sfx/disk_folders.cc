// The disk folders of a spanned set and the listing of what goes on each disk.
#include "builder/sfx/disk_folders.h"

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <utility>
#include <vector>

#include "builder/sfx/disk_set.h"
#include "builder/base/file_write.h"

namespace {
// A folder made here is added to *written; one that exists already is not.
bool MakeFolder(const std::string& path, WrittenFiles* written) {
  // The umask trims the 0777 mode. EEXIST counts as success, and then nothing is recorded in
  // *written.
  if (mkdir(path.c_str(), 0777) == 0) {
    written->Add(path);
    return true;
  }
  return errno == EEXIST;
}

// A disk folder left from an earlier build is used again, but one that is a symbolic
// link is refused: the set's files would be written wherever it points.
bool MakeDiskFolder(const std::string& path, WrittenFiles* written, std::string* error) {
  struct stat info;
  if (!MakeFolder(path, written)) {
    *error = CannotMessage("make the folder", path, errno);
    return false;
  }
  // lstat sees the link itself rather than its target. mkdir fails with EEXIST on a link left in
  // place, so the check must come after MakeFolder.
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    *error = "the disk folder " + path + " is a symbolic link; remove it or choose another output folder";
    return false;
  }
  return true;
}
}  // namespace

bool WriteDiskFolders(const SpannedSet& set, const std::string& output, bool exeNames, WrittenFiles* written,
                      std::string* listing, std::string* error) {
  // Splits output into its folder and name: "out/setup.exe" gives "out" and "setup.exe", and a
  // bare "setup.exe" gives ".".
  size_t slash = output.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash);
  const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
  const std::string segmentName = SegmentFileName(name, exeNames);
  if (!MakeFolder(folder, written)) {
    *error = CannotMessage("make the folder", folder, errno);
    return false;
  }
  listing->clear();
  // There is one disk per segment, numbered from 1. Disk 1 also gets the program under the
  // output's name.
  for (size_t disk = 1; disk <= set.segments.size(); ++disk) {
    const std::string diskFolder = folder + "/disk" + std::to_string(disk);
    std::vector<std::pair<std::string, const std::vector<uint8_t>*>> files;
    if (disk == 1) files.emplace_back(name, &set.program);
    // With exeNames, disk 1 holds only the program. Every later disk holds just its segment file.
    if (disk > 1 || !exeNames) files.emplace_back(segmentName, &set.segments[disk - 1]);
    if (!MakeDiskFolder(diskFolder, written, error)) return false;
    *listing += "  disk" + std::to_string(disk) + ": label \"" + DiskLabel(disk) + "\" ";
    for (size_t i = 0; i < files.size(); ++i) {
      if (!WriteWholeFile(diskFolder + "/" + files[i].first, *files[i].second, error)) return false;
      // A file is recorded only once its write has succeeded, so a failed write is not listed.
      written->Add(diskFolder + "/" + files[i].first);
      *listing += (i ? ", " : " ") + files[i].first + " (" + std::to_string(files[i].second->size()) + " bytes)";
    }
    *listing += "\n";
  }
  return true;
}

bool StageDiskFolders(const std::string& output, WrittenFiles* made, WrittenFiles* staged, std::string* staging,
                      std::string* error) {
  size_t slash = output.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash);
  if (!MakeFolder(folder, made)) {
    *error = CannotMessage("make the folder", folder, errno);
    return false;
  }
  *staging = output + ".tmpXXXXXX";
  if (!mkdtemp(&(*staging)[0])) {
    *error = CannotMessage("make a temporary folder beside", output, errno);
    return false;
  }
  staged->Add(*staging);
  return true;
}

bool PlaceDiskFolders(const std::string& staging, const std::string& output, size_t disks, WrittenFiles* made,
                      std::string* error) {
  size_t slash = output.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash);
  // rename replaces a file of the same name in the disk folder. It moves nothing across file
  // systems, and the staging folder was made beside the output.
  for (size_t disk = 1; disk <= disks; ++disk) {
    const std::string from = staging + "/disk" + std::to_string(disk), to = folder + "/disk" + std::to_string(disk);
    if (!MakeDiskFolder(to, made, error)) return false;
    DIR* listing = opendir(from.c_str());
    if (!listing) {
      *error = CannotMessage("read the folder", from, errno);
      return false;
    }
    bool moved = true;
    while (dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      // readdir also returns the folder itself and its parent, and these must not be moved.
      if (name == "." || name == "..") continue;
      if (rename((from + "/" + name).c_str(), (to + "/" + name).c_str()) != 0) {
        *error = CannotMessage("write", to + "/" + name, errno);
        moved = false;
        break;
      }
    }
    // The listing is closed on both paths. After a failed rename, the files already moved stay in
    // the output's disk folder.
    closedir(listing);
    if (!moved) return false;
  }
  return true;
}
