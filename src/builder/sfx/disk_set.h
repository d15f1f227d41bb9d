// A spanned disk set's disks on the host: the labels they carry, and reading a set, where
// the folders disk1, disk2, ... beside each other stand for the disks of removable drive
// A:, and a disk prompt is answered by putting the disk it asks for into the drive, as a
// person at the machine would.
#pragma once

#include <stddef.h>

#include <string>

#include "platform/host/host_boxes.h"

// The label disk `number` (from 1) must carry.
std::string DiskLabel(size_t number);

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
