// Each name is read (entry_names.h), checked for a NUL, given its '/' when the DOS
// attributes alone make it a folder and warned of when it is a symbolic link; then the
// names are held against each other (name_conflicts.h) and stored (stub_texts.h).
#include "builder/zip/archive_names.h"

#include "builder/base/code_page.h"
#include "builder/zip/entry_attributes.h"
#include "builder/zip/entry_names.h"
#include "builder/zip/name_conflicts.h"

namespace {

std::string Quoted(const std::string& name) { return "entry \"" + name + "\": "; }

bool EndsWithSeparator(const std::string& name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

// The meant name of one entry, with its folder mark; a NUL anywhere is refused, since the
// stub would take the name to end there.
bool ReadEntryName(const ZipEntry& entry, const std::string& nameCharset, std::string* meant, bool* fromDosCodePage,
                   std::string* error) {
  if (!ReadMeantName(entry, nameCharset, meant, fromDosCodePage, error)) return false;
  if (entry.name.find('\0') != std::string::npos || meant->find('\0') != std::string::npos) {
    *error = "an entry's name holds a NUL byte (it starts \"" + meant->substr(0, meant->find('\0')) + "\")";
    return false;
  }
  if (!HasDosFolderAttribute(entry) || EndsWithSeparator(*meant)) return true;
  if (entry.uncompressedSize != 0) {
    *error = Quoted(*meant) + "its DOS attributes make it a folder, but it holds " +
             std::to_string(entry.uncompressedSize) + " bytes";
    return false;
  }
  *meant += '/';
  return true;
}

std::string SymbolicLinkWarning(const std::string& meant) {
  return Quoted(meant) + "a symbolic link; it becomes a file that holds the link's target, as unzip programs on "
                         "Windows make it";
}
}  // namespace

bool NameArchiveEntries(const ZipArchive& archive, int codePage, const std::string& nameCharset, ArchiveNames* names,
                        std::string* error) {
  *names = ArchiveNames();
  std::vector<bool> fromDosCodePage;
  for (const ZipEntry& entry : archive.entries) {
    std::string meant;
    bool dos = false;
    if (!ReadEntryName(entry, nameCharset, &meant, &dos, error)) return false;
    if (IsSymbolicLink(entry)) names->warnings.push_back(SymbolicLinkWarning(meant));
    names->meant.push_back(meant);
    fromDosCodePage.push_back(dos);
  }
  if (!CheckNameConflicts(names->meant, error)) return false;
  for (size_t i = 0; i < names->meant.size(); ++i) {
    StoredName stored;
    if (!StoreName(names->meant[i], codePage, &stored, error)) {
      *error = Quoted(names->meant[i]) + *error +
               (fromDosCodePage[i] ? " (the name is read in code page 437, as DOS and Windows writers store names "
                                     "without the UTF-8 flag; --name-charset reads it in another)"
                                   : "");
      return false;
    }
    names->stored.push_back(stored);
  }
  return true;
}

bool IsNameStoredAsIs(const ZipEntry& entry, const std::string& meant, const StoredName& stored) {
  if (stored.bytes != entry.name || (entry.flags & kFlagUtf8) != (stored.flags & kFlagUtf8) ||
      entry.versionMadeBy != MadeByForStoredName(entry.versionMadeBy, stored))
    return false;
  // A flagged name is read as it stands, whatever a Unicode Path field beside it says.
  return (stored.flags & kFlagUtf8) || IsAscii(meant) || UnicodePathName(entry) == meant;
}
