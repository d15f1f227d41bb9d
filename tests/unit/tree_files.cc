// Writing and reading folder trees with std::filesystem; names are taken byte for byte.
#include "unit/tree_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

void MakeTree(const std::string& root, const Tree& tree) {
  for (const auto& [path, content] : tree) {
    std::filesystem::path full = std::filesystem::path(root) / path;
    // A key ending in "/" becomes a folder and its content is dropped. The empty() check keeps
    // back() off an empty key.
    if (!path.empty() && path.back() == '/') {
      std::filesystem::create_directories(full);
      continue;
    }
    // ofstream creates no folders, so the parents are made first. The content is written exactly
    // as stored, in binary.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << content;
  }
}

Tree ReadTree(const std::string& root) {
  Tree tree;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    // A folder's key gets a trailing "/", the form MakeTree takes, so folders are compared like
    // files.
    std::string relative = std::filesystem::relative(item.path(), root).string();
    if (item.is_directory()) {
      tree[relative + "/"] = "";
    } else {
      std::ifstream in(item.path(), std::ios::binary);
      tree[relative] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return tree;
}

std::string TreeDifference(const Tree& actual, const Tree& expected) {
  std::string difference;
  for (const auto& [path, content] : expected) {
    auto found = actual.find(path);
    if (found == actual.end()) difference += "missing: " + path + "\n";
    else if (found->second != content) difference += "different content: " + path + "\n";
  }
  // This second pass finds the paths held only by actual. Paths held by both trees were already
  // checked above.
  for (const auto& [path, content] : actual)
    if (!expected.count(path)) difference += "unexpected: " + path + "\n";
  return difference;
}
