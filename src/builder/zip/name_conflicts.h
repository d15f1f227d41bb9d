// Names that would land on one place on Windows: the same name twice, names equal but for
// case, two spellings of one path, or a file where another name needs a folder. The stub
// would prompt, overwrite or fail part-way with "Can't create output file"; the builder
// refuses such an archive naming both entries.
#pragma once

#include <string>
#include <vector>

// names: the entries' names in UTF-8, a folder's ending in '/' or '\'. False with a
// message naming the two entries and what is wrong.
bool CheckNameConflicts(const std::vector<std::string>& names, std::string* error);
