// Reading and laying out resource directories.
//
// Format note: a directory is 16 bytes (characteristics, time stamp, version, the number
// of named entries, the number of numbered entries) followed by 8-byte entries, named
// ones first. An entry's first word is a number, or with its top bit set the offset of
// a name (a count of UTF-16 units, then the units); its second word is the offset of a
// subdirectory with the top bit set, else of a 16-byte data entry (the data's address,
// size, code page, 0). Offsets count from the section's start; addresses are RVAs.
#include "builder/pe/resource_tree.h"

#include <algorithm>
#include <map>

#include "builder/pe/pe_image.h"
#include "format/le_fields.h"

namespace {
const uint32_t kHighBit = 0x80000000;
const size_t kDirectoryLength = 16;
const size_t kEntryLength = 8;
const size_t kDataEntryLength = 16;
const int kLevels = 3;  // type, name, language
// More entries than any program carries: a bound on the work a crafted directory causes.
const size_t kMostEntries = 65536;

bool Fits(size_t size, size_t at, size_t length) { return at <= size && size - at >= length; }

bool Refuse(const std::string& reason, std::string* error) {
  *error = "the resource directory is malformed: " + reason;
  return false;
}

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

int CompareNames(const std::u16string& a, const std::u16string& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return UpperAscii(a[i]) < UpperAscii(b[i]) ? -1 : 1;
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a < b ? -1 : (a == b ? 0 : 1);
}

struct Reader {
  const std::vector<uint8_t>& section;
  uint32_t sectionAddress;
  ResourceTree* tree;
  size_t entriesSeen;
};

bool ReadName(const Reader& r, uint32_t offset, std::u16string* name, std::string* error) {
  if (!Fits(r.section.size(), offset, 2)) return Refuse("a name lies outside the section", error);
  const size_t length = Read16(&r.section[offset]);
  if (!Fits(r.section.size(), offset + 2, 2 * length)) return Refuse("a name runs past the section", error);
  name->clear();
  for (size_t i = 0; i < length; ++i) name->push_back(static_cast<char16_t>(Read16(&r.section[offset + 2 + 2 * i])));
  return true;
}

bool ReadLeaf(const Reader& r, uint32_t offset, const ResourceId (&key)[kLevels], std::string* error) {
  if (!Fits(r.section.size(), offset, kDataEntryLength)) return Refuse("a data entry lies outside the section", error);
  const uint8_t* entry = &r.section[offset];
  const uint32_t address = Read32(entry), size = Read32(entry + 4);
  if (address < r.sectionAddress || !Fits(r.section.size(), address - r.sectionAddress, size))
    return Refuse("a resource's data lies outside the section", error);
  Resource resource{key[0], key[1], key[2], {}, Read32(entry + 8)};
  const uint8_t* data = &r.section[address - r.sectionAddress];
  resource.data.assign(data, data + size);
  r.tree->resources.push_back(resource);
  return true;
}

bool ReadDirectory(Reader* r, uint32_t offset, int level, ResourceId (&key)[kLevels], std::string* error) {
  if (!Fits(r->section.size(), offset, kDirectoryLength)) return Refuse("a directory lies outside the section", error);
  const size_t named = Read16(&r->section[offset + 12]);
  const size_t count = named + Read16(&r->section[offset + 14]);
  if (!Fits(r->section.size(), offset + kDirectoryLength, count * kEntryLength))
    return Refuse("a directory's entries run past the section", error);
  r->entriesSeen += count;
  if (r->entriesSeen > kMostEntries) return Refuse("more than 65536 entries", error);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = &r->section[offset + kDirectoryLength + i * kEntryLength];
    const uint32_t id = Read32(entry), target = Read32(entry + 4);
    ResourceId& current = key[level];
    current = ResourceId();
    current.named = (id & kHighBit) != 0;
    if (current.named != (i < named)) return Refuse("named and numbered entries are out of order", error);
    if (current.named && !ReadName(*r, id & ~kHighBit, &current.name, error)) return false;
    if (!current.named && id > 0xFFFF) return Refuse("an entry's number is larger than 65535", error);
    current.number = static_cast<uint16_t>(current.named ? 0 : id);
    const bool isDirectory = (target & kHighBit) != 0;
    if (isDirectory != (level + 1 < kLevels))
      return Refuse(isDirectory ? "a directory below the language level" : "data above the language level", error);
    const bool read =
        isDirectory ? ReadDirectory(r, target & ~kHighBit, level + 1, key, error) : ReadLeaf(*r, target, key, error);
    if (!read) return false;
  }
  return true;
}

bool KeyLess(const Resource& a, const Resource& b) {
  if (!(a.type == b.type)) return a.type < b.type;
  if (!(a.name == b.name)) return a.name < b.name;
  return a.language < b.language;
}

bool SameKey(const Resource& a, const Resource& b) {
  return a.type == b.type && a.name == b.name && a.language == b.language;
}
}  // namespace

ResourceId NumberedId(uint16_t number) {
  ResourceId id;
  id.number = number;
  return id;
}

bool operator==(const ResourceId& a, const ResourceId& b) {
  return a.named == b.named && (a.named ? a.name == b.name : a.number == b.number);
}

bool operator<(const ResourceId& a, const ResourceId& b) {
  if (a.named != b.named) return a.named;
  return a.named ? CompareNames(a.name, b.name) < 0 : a.number < b.number;
}

bool ReadResourceTree(const std::vector<uint8_t>& section, uint32_t sectionAddress, ResourceTree* tree,
                      std::string* error) {
  tree->resources.clear();
  Reader reader{section, sectionAddress, tree, 0};
  ResourceId key[kLevels];
  if (!ReadDirectory(&reader, 0, 0, key, error)) return false;
  std::vector<Resource> sorted = tree->resources;
  std::sort(sorted.begin(), sorted.end(), KeyLess);
  if (std::adjacent_find(sorted.begin(), sorted.end(), SameKey) != sorted.end())
    return Refuse("one resource is listed twice", error);
  return true;
}

namespace {
// The sorted tree as the directories hold it: types, their names, their languages.
struct NameGroup {
  ResourceId name;
  std::vector<const Resource*> languages;
};
struct TypeGroup {
  ResourceId type;
  std::vector<NameGroup> names;
};

std::vector<TypeGroup> GroupTree(std::vector<Resource>* sorted) {
  std::sort(sorted->begin(), sorted->end(), KeyLess);
  std::vector<TypeGroup> types;
  for (const Resource& r : *sorted) {
    if (types.empty() || !(types.back().type == r.type)) types.push_back({r.type, {}});
    std::vector<NameGroup>& names = types.back().names;
    if (names.empty() || !(names.back().name == r.name)) names.push_back({r.name, {}});
    names.back().languages.push_back(&r);
  }
  return types;
}

size_t Align(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Writes the section while it is being laid out: the names are placed as they come.
struct Layout {
  std::vector<uint8_t> bytes;
  size_t namesAt = 0;
  std::map<std::u16string, uint32_t> names;

  uint32_t NameOffset(const std::u16string& name) {
    auto found = names.find(name);
    if (found != names.end()) return found->second;
    const uint32_t offset = static_cast<uint32_t>(namesAt);
    Write16(&bytes[namesAt], static_cast<uint16_t>(name.size()));
    for (size_t i = 0; i < name.size(); ++i) Write16(&bytes[namesAt + 2 + 2 * i], name[i]);
    namesAt += 2 + 2 * name.size();
    names[name] = offset;
    return offset;
  }

  void Directory(size_t at, size_t named, size_t entries) {
    Write16(&bytes[at + 12], static_cast<uint16_t>(named));
    Write16(&bytes[at + 14], static_cast<uint16_t>(entries - named));
  }

  void Entry(size_t directory, size_t index, const ResourceId& id, uint32_t target) {
    uint8_t* entry = &bytes[directory + kDirectoryLength + index * kEntryLength];
    Write32(entry, id.named ? kHighBit | NameOffset(id.name) : id.number);
    Write32(entry + 4, target);
  }
};

template <typename Item, typename IdOf>
size_t CountNamed(const std::vector<Item>& items, IdOf idOf) {
  return static_cast<size_t>(std::count_if(items.begin(), items.end(), [&](const Item& i) { return idOf(i).named; }));
}

size_t NamesLength(const std::vector<Resource>& sorted) {
  size_t length = 0;
  for (const Resource& r : sorted)
    for (const ResourceId* id : {&r.type, &r.name, &r.language})
      if (id->named) length += 2 + 2 * id->name.size();
  return length;
}
}  // namespace

std::vector<uint8_t> LayOutResourceTree(const ResourceTree& tree, uint32_t sectionAddress) {
  std::vector<Resource> sorted = tree.resources;
  const std::vector<TypeGroup> types = GroupTree(&sorted);
  // Directories first, type level, then name level, then language level.
  size_t nameDirectories = kDirectoryLength + types.size() * kEntryLength, languageDirectories = nameDirectories;
  for (const TypeGroup& t : types) languageDirectories += kDirectoryLength + t.names.size() * kEntryLength;
  size_t dataEntries = languageDirectories;
  for (const TypeGroup& t : types)
    for (const NameGroup& n : t.names) dataEntries += kDirectoryLength + n.languages.size() * kEntryLength;
  Layout out;
  out.namesAt = dataEntries + sorted.size() * kDataEntryLength;
  size_t dataAt = Align(out.namesAt + NamesLength(sorted), 8);
  size_t total = dataAt;
  for (const Resource& r : sorted) total = Align(total + r.data.size(), 8);
  out.bytes.assign(total, 0);

  out.Directory(0, CountNamed(types, [](const TypeGroup& t) { return t.type; }), types.size());
  size_t leaf = 0;
  for (size_t t = 0; t < types.size(); ++t) {
    const std::vector<NameGroup>& names = types[t].names;
    out.Entry(0, t, types[t].type, kHighBit | static_cast<uint32_t>(nameDirectories));
    out.Directory(nameDirectories, CountNamed(names, [](const NameGroup& n) { return n.name; }), names.size());
    for (size_t n = 0; n < names.size(); ++n) {
      const std::vector<const Resource*>& languages = names[n].languages;
      out.Entry(nameDirectories, n, names[n].name, kHighBit | static_cast<uint32_t>(languageDirectories));
      out.Directory(languageDirectories, CountNamed(languages, [](const Resource* r) { return r->language; }),
                    languages.size());
      for (size_t l = 0; l < languages.size(); ++l, ++leaf) {
        const Resource& r = *languages[l];
        const size_t entry = dataEntries + leaf * kDataEntryLength;
        out.Entry(languageDirectories, l, r.language, static_cast<uint32_t>(entry));
        Write32(&out.bytes[entry], sectionAddress + static_cast<uint32_t>(dataAt));
        Write32(&out.bytes[entry + 4], static_cast<uint32_t>(r.data.size()));
        Write32(&out.bytes[entry + 8], r.codePage);
        std::copy(r.data.begin(), r.data.end(), out.bytes.begin() + dataAt);
        dataAt = Align(dataAt + r.data.size(), 8);
      }
      languageDirectories += kDirectoryLength + languages.size() * kEntryLength;
    }
    nameDirectories += kDirectoryLength + names.size() * kEntryLength;
  }
  return out.bytes;
}

bool ReadProgramResources(const std::vector<uint8_t>& file, ResourceTree* tree, std::string* error) {
  tree->resources.clear();
  PeImage image;
  if (!ReadPeImage(file, &image, error)) return false;
  const int index = FindResourceSection(file, image);
  if (index < 0) return true;
  const PeSection& section = image.sections[index];
  const DataDirectory directory = ReadDataDirectory(file, image, kResourceDirectory);
  const size_t length = std::min(section.rawSize, section.virtualSize ? section.virtualSize : section.rawSize);
  if (directory.rva != 0 && directory.size > length) return Refuse("the directory is larger than its section", error);
  const std::vector<uint8_t> bytes(file.begin() + section.rawOffset, file.begin() + section.rawOffset + length);
  return ReadResourceTree(bytes, section.virtualAddress, tree, error);
}

bool WriteProgramResources(std::vector<uint8_t>* file, const ResourceTree& tree, std::string* error) {
  PeImage image;
  if (!ReadPeImage(*file, &image, error)) return false;
  return ReplaceResourceSection(file, LayOutResourceTree(tree, ResourceSectionAddress(*file, image)), error);
}

const Resource* FindResource(const ResourceTree& tree, uint16_t type) {
  const Resource* found = nullptr;
  for (const Resource& r : tree.resources)
    if (r.type == NumberedId(type) && (!found || KeyLess(r, *found))) found = &r;
  return found;
}

Resource* FindResource(ResourceTree* tree, uint16_t type) {
  return const_cast<Resource*>(FindResource(static_cast<const ResourceTree&>(*tree), type));
}
