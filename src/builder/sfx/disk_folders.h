// Writing a spanned set as files: one folder per disk, disk1, disk2, ... beside the
// output name, each with what that disk holds, ready to be copied onto labelled disks.
#pragma once

#include <string>

#include "builder/sfx/span_writer.h"
#include "builder/base/written_files.h"

// Writes a set as its disks' contents: DIR/disk1/NAME (the program) for output DIR/NAME,
// and each disk's segment file into DIR/disk1, DIR/disk2, ... A line per disk, with the
// label it must carry and its files, goes to *listing. Every file written and folder made
// is added to *written. False with a reason when a folder or file cannot be written.
bool WriteDiskFolders(const SpannedSet& set, const std::string& output, bool exeNames, WrittenFiles* written,
                      std::string* listing, std::string* error);
