// A program's resources as a plain list: each resource keyed by type, name and language
// (a number or a name), with its bytes. Read from a resource section's three levels of
// directories, and laid out into a whole new section, sorted and aligned as Windows
// looks resources up. A malformed directory is refused with a reason, never followed.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// One level's key: a number, or a name (UTF-16, as stored).
struct ResourceId {
  bool named = false;
  uint16_t number = 0;
  std::u16string name;
};

ResourceId NumberedId(uint16_t number);
bool operator==(const ResourceId& a, const ResourceId& b);
// The directory order: names first (by their text, letters compared case-blind), then
// numbers, ascending.
bool operator<(const ResourceId& a, const ResourceId& b);

struct Resource {
  ResourceId type;
  ResourceId name;
  ResourceId language;
  std::vector<uint8_t> data;
  uint32_t codePage = 0;
};

struct ResourceTree {
  std::vector<Resource> resources;
};

// Standard resource types (winuser.h's RT_ numbers).
const uint16_t kIconType = 3;
const uint16_t kGroupIconType = 14;
const uint16_t kVersionType = 16;
const uint16_t kManifestType = 24;

// Reads the directory of a resource section whose first byte lies at sectionAddress.
bool ReadResourceTree(const std::vector<uint8_t>& section, uint32_t sectionAddress, ResourceTree* tree,
                      std::string* error);

// A new section's bytes for the tree, its data entries pointing into a section at
// sectionAddress: directories, then data entries, then names, then the data, each
// resource's data aligned to 8 bytes.
std::vector<uint8_t> LayOutResourceTree(const ResourceTree& tree, uint32_t sectionAddress);

// The resources of a program file: an empty tree when it has none.
bool ReadProgramResources(const std::vector<uint8_t>& file, ResourceTree* tree, std::string* error);
// Replaces the program's resource section with one laid out from the tree.
bool WriteProgramResources(std::vector<uint8_t>* file, const ResourceTree& tree, std::string* error);

// The first resource of that type (any name, any language), or null.
const Resource* FindResource(const ResourceTree& tree, uint16_t type);
Resource* FindResource(ResourceTree* tree, uint16_t type);
