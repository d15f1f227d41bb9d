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

// A set is written into a staging folder beside the output, OUTPUT.tmpXXXXXX (added to
// *staged), and verified there; only then are its disks' files moved into DIR/disk1, ...
// so that a set that fails leaves an earlier set as it was. The output's folder, when it
// is made here, is added to *made. False with a reason.
bool StageDiskFolders(const std::string& output, WrittenFiles* made, WrittenFiles* staged, std::string* staging,
                      std::string* error);

// Moves the files of the staged disk folders STAGING/disk1 .. diskN into the output's
// disk folders, made when missing (and added to *made), replacing files of the same
// names; a disk folder that is a symbolic link is refused. False with a reason.
bool PlaceDiskFolders(const std::string& staging, const std::string& output, size_t disks, WrittenFiles* made,
                      std::string* error);
