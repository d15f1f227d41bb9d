// Replacing a program's icon group and version texts.
#include "builder/pe/branding.h"

#include <algorithm>
#include <set>

#include "builder/base/utf8.h"
#include "builder/pe/icon_file.h"
#include "builder/pe/resource_tree.h"
#include "builder/pe/version_info.h"

namespace {
// The language ID of US English, used for resources that the program did not have before.
const uint16_t kUsEnglish = 0x0409;

bool IsResource(const Resource& r, uint16_t type) { return r.type == NumberedId(type); }

// The smallest icon numbers no icon resource uses.
std::vector<uint16_t> FreeIconIds(const ResourceTree& tree, size_t count) {
  std::set<uint16_t> used;
  for (const Resource& r : tree.resources)
    if (IsResource(r, kIconType) && !r.name.named) used.insert(r.name.number);
  std::vector<uint16_t> ids;
  for (uint16_t id = 1; ids.size() < count && id != 0; ++id)
    if (!used.count(id)) ids.push_back(id);
  return ids;
}

// The first icon group gives way to one for the file's images, under the same name and
// language; the icons it listed go with it.
bool ReplaceIcon(const BrandingOptions& options, ResourceTree* tree, std::string* error) {
  std::vector<IconImage> images;
  if (!ReadIconFile(options.icon, &images, error)) {
    *error = options.iconName + ": " + *error;
    return false;
  }
  // Without an icon group, the new group gets the number 1 and US English.
  Resource group{NumberedId(kGroupIconType), NumberedId(1), NumberedId(kUsEnglish), {}, 0};
  if (const Resource* old = FindResource(*tree, kGroupIconType)) {
    // The old group is copied to keep its name and language; its data is replaced further down.
    group = *old;
    std::vector<IconGroupEntry> entries;
    if (!ReadIconGroup(old->data, &entries, error)) return false;
    std::set<uint16_t> listed;
    for (const IconGroupEntry& e : entries) listed.insert(e.id);
    // `old` points into tree->resources, which remove_if reorders, so the lambda compares against
    // a copy.
    const Resource oldGroup = *old;
    // Removes each group with the old group's name and language, and each numbered icon it lists
    // under the same language. Icons in other languages, or under names, stay.
    auto goes = [&](const Resource& r) {
      return (IsResource(r, kGroupIconType) && r.name == oldGroup.name && r.language == oldGroup.language) ||
             (IsResource(r, kIconType) && !r.name.named && listed.count(r.name.number) &&
              r.language == oldGroup.language);
    };
    tree->resources.erase(std::remove_if(tree->resources.begin(), tree->resources.end(), goes), tree->resources.end());
  }
  // The ids are taken after the removal, so the numbers of the removed icons can be given out
  // again.
  const std::vector<uint16_t> ids = FreeIconIds(*tree, images.size());
  if (ids.size() != images.size()) {
    *error = options.iconName + ": more images than a program can number";
    return false;
  }
  for (size_t i = 0; i < images.size(); ++i)
    tree->resources.push_back({NumberedId(kIconType), NumberedId(ids[i]), group.language, images[i].data, 0});
  group.data = MakeIconGroup(images, ids);
  tree->resources.push_back(group);
  return true;
}

bool SetText(VersionBlock* root, const char* name, const std::string& text, std::string* error) {
  if (text.empty()) return true;
  std::u16string value;
  if (!Utf8ToUtf16(text, &value)) {
    *error = std::string("the text for ") + name + " is not UTF-8";
    return false;
  }
  SetVersionString(root, name, value);
  return true;
}

bool SetNumbers(VersionBlock* root, FixedVersion which, const std::string& text, std::string* error) {
  uint16_t parts[4];
  // Empty or unparseable version text leaves the numbers as they are; only a version resource
  // without fixed file info is an error.
  if (text.empty() || !ParseDottedVersion(text, &parts)) return true;
  if (SetFixedVersion(root, which, parts)) return true;
  *error = "the program's version resource has no fixed file info";
  return false;
}

bool ApplyVersionTexts(const BrandingOptions& options, ResourceTree* tree, std::string* error) {
  // The pointer leads into tree->resources. After push_back it is taken from back(), and nothing
  // is added to the tree after that, so it stays valid until the block is written.
  Resource* resource = FindResource(tree, kVersionType);
  VersionBlock root = EmptyVersionInfo();
  if (!resource) {
    tree->resources.push_back({NumberedId(kVersionType), NumberedId(1), NumberedId(kUsEnglish), {}, 0});
    resource = &tree->resources.back();
  } else if (!ReadVersionBlock(resource->data, &root, error)) {
    return false;
  }
  const std::string& name = options.programName;
  // Drops the last extension, for example "setup.exe" gives "setup". Without a dot, find_last_of
  // gives npos and min keeps the whole name.
  const std::string internalName = name.substr(0, std::min(name.size(), name.find_last_of('.')));
  const struct {
    const char* key;
    const std::string& text;
  } texts[] = {
      {"CompanyName", options.company},      {"FileDescription", options.description},
      {"FileVersion", options.fileVersion},  {"InternalName", internalName},
      {"LegalCopyright", options.copyright}, {"OriginalFilename", name},
      {"ProductName", options.productName},  {"ProductVersion", options.productVersion},
  };
  for (const auto& t : texts)
    if (!SetText(&root, t.key, t.text, error)) return false;
  // Without a file version the numeric one follows the product's, not the stub's own.
  const std::string& fileNumbers = options.fileVersion.empty() ? options.productVersion : options.fileVersion;
  return SetNumbers(&root, FixedVersion::File, fileNumbers, error) &&
         SetNumbers(&root, FixedVersion::Product, options.productVersion, error) &&
         WriteVersionBlock(root, &resource->data, error);
}

std::vector<std::string> IconSizes(const ResourceTree& tree) {
  const Resource* group = FindResource(tree, kGroupIconType);
  std::vector<IconGroupEntry> entries;
  std::string unused;
  std::vector<std::string> sizes;
  if (!group || !ReadIconGroup(group->data, &entries, &unused)) return sizes;
  for (const IconGroupEntry& e : entries) {
    // A width or height of 0 in an icon directory entry means 256, so an entry can read "256x256
    // (32-bit)".
    const int width = e.image.width ? e.image.width : 256, height = e.image.height ? e.image.height : 256;
    sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    if (e.image.bitCount) sizes.back() += " (" + std::to_string(e.image.bitCount) + "-bit)";
  }
  return sizes;
}
}  // namespace

bool HasVersionTexts(const BrandingOptions& o) {
  // The joined text is empty only when all six fields are empty; programName is not part of the
  // test.
  return !(o.productName + o.productVersion + o.fileVersion + o.company + o.description + o.copyright).empty();
}

bool HasBranding(const BrandingOptions& options) { return !options.icon.empty() || HasVersionTexts(options); }

// Works on a copy: the program is changed only when writing and reading back both succeed, and any
// failure leaves it untouched.
bool BrandProgram(const BrandingOptions& options, std::vector<uint8_t>* program, std::string* error) {
  ResourceTree tree;
  if (!ReadProgramResources(*program, &tree, error)) return false;
  if (!options.icon.empty() && !ReplaceIcon(options, &tree, error)) return false;
  if (HasVersionTexts(options) && !ApplyVersionTexts(options, &tree, error)) return false;
  // The result must read back: a program whose sections leave the new resources no place
  // of their own (an empty section where they would go) is refused, not branded blind.
  std::vector<uint8_t> branded = *program;
  ResourceTree check;
  if (!WriteProgramResources(&branded, tree, error)) return false;
  if (!ReadProgramResources(branded, &check, error)) {
    *error = "the branded program's resources do not read back: " + *error;
    return false;
  }
  program->swap(branded);
  return true;
}

// When the resources cannot be read, the result carries only the problem. When the version block
// cannot be read, the problem is kept and the icon sizes are still filled in.
ResourceSummary SummarizeResources(const std::vector<uint8_t>& program) {
  ResourceSummary summary;
  ResourceTree tree;
  if (!ReadProgramResources(program, &tree, &summary.problem)) return summary;
  VersionBlock root;
  const Resource* version = FindResource(tree, kVersionType);
  if (version && ReadVersionBlock(version->data, &root, &summary.problem))
    summary.versionStrings = VersionStrings(root);
  summary.iconSizes = IconSizes(tree);
  return summary;
}
