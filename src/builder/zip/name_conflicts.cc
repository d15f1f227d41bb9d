// Each name is reduced to the place it names: both separators alike, empty and "."
// components and a leading separator gone (the stub drops them too), case folded. Every
// folder above a name is a place as well, where only folders may be.
#include "builder/zip/name_conflicts.h"

#include <map>

#include "builder/zip/name_case.h"

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsFolderName(const std::string& name) { return !name.empty() && IsSeparator(name.back()); }

// The components of the name, "/" between them, empty and "." ones left out.
std::vector<std::string> Components(const std::string& name) {
  std::vector<std::string> parts;
  for (size_t start = 0; start <= name.size();) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    std::string part = name.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) path += (i ? "/" : "") + parts[i];
  return path;
}

std::string Place(const std::string& name) {
  const std::vector<std::string> parts = Components(name);
  return Joined(parts, parts.size());
}

std::string Pair(const std::string& first, const std::string& second) {
  return "entries \"" + first + "\" and \"" + second + "\": ";
}

// What is wrong with two entries whose own names are one place.
std::string SamePlace(const std::string& first, const std::string& second) {
  if (first == second) return "entry \"" + first + "\": the name appears twice";
  if (IsFolderName(first) != IsFolderName(second)) return Pair(first, second) + "a file and a folder of the same name";
  if (Place(first) == Place(second)) return Pair(first, second) + "two spellings of one path";
  return Pair(first, second) + "the names differ only in case, which Windows does not tell apart";
}
}  // namespace

bool CheckNameConflicts(const std::vector<std::string>& names, std::string* error) {
  std::map<std::string, size_t> named;   // place -> the entry named so
  std::map<std::string, size_t> folders; // place -> the first entry that needs a folder there
  for (size_t i = 0; i < names.size(); ++i) {
    const std::vector<std::string> parts = Components(FoldedCase(names[i]));  // the place, and the folders above
    auto [place, added] = named.emplace(Joined(parts, parts.size()), i);
    if (!added) {
      *error = SamePlace(names[place->second], names[i]);
      return false;
    }
    for (size_t count = 1; count < parts.size(); ++count) folders.emplace(Joined(parts, count), i);
  }
  for (const auto& [place, entry] : named) {
    auto folder = folders.find(place);
    if (folder == folders.end() || IsFolderName(names[entry])) continue;
    *error = Pair(names[entry], names[folder->second]) + "a file and a folder of the same name";
    return false;
  }
  return true;
}
