// Folder trees for the builder's tests: made from a list of paths and contents, and read
// back into the same form, so a test compares what went in with what came out.
#pragma once

#include <map>
#include <string>

// Relative path -> content; a path ending in "/" is a folder (its content is ignored).
using Tree = std::map<std::string, std::string>;

// Creates every folder and file of the tree below root (which may exist already).
void MakeTree(const std::string& root, const Tree& tree);
// Everything below root in the same form (folders with "/", their content "").
Tree ReadTree(const std::string& root);

// "" when the trees are equal, else the paths that are missing, unexpected or whose
// contents differ, one a line (contents are not printed: some are large).
std::string TreeDifference(const Tree& actual, const Tree& expected);
