// The version resource (VS_VERSIONINFO) as a tree of blocks, and the texts and numbers a
// brand sets in it: the strings of its first string table and the fixed file info's
// file and product versions.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// One block: a key, a value (UTF-16 text with its terminator, or binary) and children.
struct VersionBlock {
  std::u16string key;
  bool isText = false;
  std::vector<uint8_t> value;
  std::vector<VersionBlock> children;
};

bool ReadVersionBlock(const std::vector<uint8_t>& data, VersionBlock* root, std::string* error);
// False when the result would not fit a block's 16-bit length.
bool WriteVersionBlock(const VersionBlock& root, std::vector<uint8_t>* data, std::string* error);

// A version resource with only the fixed info (version 0) and an empty US English,
// Unicode string table: the start when a program has none.
VersionBlock EmptyVersionInfo();

// Sets a string ("ProductName", ...) of the first string table, adding it where missing.
void SetVersionString(VersionBlock* root, const std::string& name, const std::u16string& value);
// The strings of the first string table, in UTF-8, as (name, value) pairs.
std::vector<std::pair<std::string, std::string>> VersionStrings(const VersionBlock& root);

// The numbers of a dotted version of up to four parts ("2.1", "1.0.3.7", "2.1 beta"),
// major first; false when the text does not begin with one.
bool ParseDottedVersion(const std::string& text, uint16_t (*parts)[4]);

enum class FixedVersion { File, Product };
// Writes the parts into the fixed info's file or product version; false when the
// resource has no fixed info to hold them.
bool SetFixedVersion(VersionBlock* root, FixedVersion which, const uint16_t (&parts)[4]);
