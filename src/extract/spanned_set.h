// Spanned disk sets: one archive across removable disks labelled "PKBACK#" and a disk
// number, each holding a segment file named like the program with ".EXE" or ".ZIP".
#pragma once

#include <stdint.h>

const uint16_t kNoDiskNumber = 65535;

// Closes the current segment, makes sure the disk is in the program's drive (asking
// until it is, or until the user gives up or answers Ignore), and opens its segment at
// offset 0, where the archive's block starts afresh. Does not return when the user
// aborts or the file cannot be opened.
void RequestDisk(uint16_t disk, bool exeNames);

// The disk number in the drive's volume label, or kNoDiskNumber.
uint16_t ReadDiskNumber(const char* drive);
