// Making a spanned disk set: a self-extractor whose archive is cut into one segment file
// per removable disk. Each disk carries the label "PKBACK# 001", "PKBACK# 002", ... and a
// segment named like the program with the extension .EXE or .ZIP.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/sfx_options.h"

struct SpanOptions {
  uint64_t diskSize = 0;  // bytes of files one disk holds
  bool exeNames = false;  // segments named .EXE: disk 1's segment is the program itself
};

struct SpannedSet {
  std::vector<uint8_t> program;  // the self-extractor on disk 1
  // One per disk. With .EXE names the first is empty: the program holds that segment.
  std::vector<std::vector<uint8_t>> segments;
  BuildNotes notes;
};

// The most disks a set may have: their labels hold three digits.
const size_t kMostDisks = 999;
// The largest disk: a set stays within the ordinary ZIP limits, and every offset on a
// disk within what a signed 32-bit seek reaches.
const uint64_t kLargestDisk = 0x7FFFFFFF;

// Builds the set. The archive is a spanned ZIP set that starts with the split marker;
// local headers (with their names, extra fields and encryption headers), descriptors and
// directory records never cross a disk's end, entry data may; the directory and the end
// record lie together on the last disk, which the header names. False with a reason when
// a disk is too small for the program and the first local header, for a record, or for
// the directory with the end record, and when the archive would need Zip64 (an entry of
// 4 GiB or more, 65,535 entries or more, an archive of 4 GiB or more): a set has no
// Zip64 records. Nothing is written either way.
bool BuildSpannedSet(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& zip, const SfxOptions& options,
                     const SpanOptions& span, SpannedSet* set, std::string* error);

// The segment file's name for a program file name: everything from the last "." replaced
// by the extension (appended when there is no "."), in the case of the program's own
// extension, so that "setup.exe" has "setup.zip" and "SETUP.EXE" has "SETUP.ZIP".
std::string SegmentFileName(const std::string& programName, bool exeNames);

// Parses a disk size: bytes, or a number with k or m (KiB, MiB); 0 when it is not one.
uint64_t ParseDiskSize(const std::string& text);
