// Removing a build's files: remove() takes files and empty folders alike; a folder that
// holds other files as well stays.
#include "builder/base/written_files.h"

#include <stdio.h>

WrittenFiles::~WrittenFiles() {
  for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) remove(path->c_str());
}
