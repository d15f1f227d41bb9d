// Reading a spanned disk set on the host: the folders disk1, disk2, ... beside each other
// stand for the disks of removable drive A:, and a disk prompt is answered by putting the
// disk it asks for into the drive, as a person at the machine would.
#pragma once

#include <string>

#include "builder/span_writer.h"
#include "platform/host/host_boxes.h"

// Writes a set as its disks' contents: DIR/disk1/NAME (the program) for output DIR/NAME,
// and each disk's segment file into DIR/disk1, DIR/disk2, ... A line per disk, with the
// label it must carry and its files, goes to *listing. False with a reason when a folder
// or file cannot be written.
bool WriteDiskFolders(const SpannedSet& set, const std::string& output, bool exeNames, std::string* listing,
                      std::string* error);

// The path the stub's code should run as. For the program of a spanned set (its header
// says so) drive A: is mapped to the program's folder with disk 1's label, and the path is
// "A:\NAME"; any other file keeps its own path. False with a reason when the file has no
// header that can be read.
bool ProgramPathForSet(const std::string& path, std::string* programPath, std::string* error);

// The answer to a box while a set is mapped: for a disk prompt, the disk it asks for is
// put in and Retry or OK comes back, or Abort or Cancel when the set has no folder for
// that disk (MissingDiskReport() then names it); 0 for any other box or with no set.
int AnswerDiskPrompt(const RecordedBox& box);
std::string MissingDiskReport();

// Forgets the set and its drive.
void UnmapDiskSet();
