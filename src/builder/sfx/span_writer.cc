// Cutting a self-extractor's archive into the segments of a spanned disk set, with the
// directory rewritten to count each offset from the start of its own disk's segment. The
// directory and the end record stay together on the last disk.
#include "builder/sfx/span_writer.h"

#include <algorithm>

#include "builder/sfx/image_checksum.h"
#include "builder/sfx/sfx_builder.h"
#include "decode/decrypt.h"
#include "format/le_fields.h"
#include "image/sfx_header.h"

namespace {
const uint8_t kSplitMarker[4] = {'P', 'K', 7, 8};

// Where a byte of the set lies: its disk (from 0) and its offset in that disk's segment.
struct SetPosition {
  uint32_t disk = 0;
  uint32_t offset = 0;
};

// Fills the disks one after the other. A record goes whole onto a disk: when it does not
// fit in what is left, the disk is closed and the record starts the next one.
struct SegmentCutter {
  uint64_t firstCapacity = 0;
  uint64_t capacity = 0;
  uint32_t firstShift = 0;  // offsets on disk 1 also count the program before the archive
  std::vector<std::vector<uint8_t>> disks{1};

  uint64_t Left() const { return (disks.size() == 1 ? firstCapacity : capacity) - disks.back().size(); }

  SetPosition Here() const {
    SetPosition here;
    here.disk = static_cast<uint32_t>(disks.size() - 1);
    here.offset = static_cast<uint32_t>(disks.back().size() + (disks.size() == 1 ? firstShift : 0));
    return here;
  }

  // The disk a record of this length goes on (a new one when it does not fit here).
  uint32_t DiskFor(size_t length) const {
    return static_cast<uint32_t>(length > Left() ? disks.size() : disks.size() - 1);
  }

  bool Record(const uint8_t* bytes, size_t length, const std::string& what, SetPosition* placed,
              std::string* error) {
    if (length > Left()) {
      if (length > capacity) {
        *error = "a disk of " + std::to_string(capacity) + " bytes cannot hold " + what + " (" +
                 std::to_string(length) + " bytes)";
        return false;
      }
      disks.emplace_back();
    }
    if (placed) *placed = Here();
    disks.back().insert(disks.back().end(), bytes, bytes + length);
    return true;
  }

  // The next records, length bytes in all, go on one disk: a new one when they do not fit
  // in what is left here.
  bool KeepTogether(size_t length, const std::string& what, std::string* error) {
    if (length <= Left()) return true;
    if (length > capacity) {
      *error = "a disk of " + std::to_string(capacity) + " bytes cannot hold " + what + " (" + std::to_string(length) +
               " bytes)";
      return false;
    }
    disks.emplace_back();
    return true;
  }

  void Data(const uint8_t* bytes, size_t length) {
    while (length > 0) {
      if (Left() == 0) disks.emplace_back();
      size_t part = static_cast<size_t>(std::min<uint64_t>(length, Left()));
      disks.back().insert(disks.back().end(), bytes, bytes + part);
      bytes += part;
      length -= part;
    }
  }
};

// The local header with its name and extra field, and the encryption header when there is one.
size_t LocalRecordLength(const ZipEntry& entry) {
  return entry.dataOffset - entry.localHeaderOffset + ((entry.flags & kFlagEncrypted) ? kEncryptionHeaderSize : 0);
}

size_t CentralRecordLength(const std::vector<uint8_t>& zip, size_t at) {
  return kCentralHeaderSize + Read16(&zip[at + 28]) + Read16(&zip[at + 30]) + Read16(&zip[at + 32]);
}

// A disk may not be larger than the program can seek through, and disk 1 holds the
// program and, behind it or beside it, the start of the archive: the split marker and at
// least the first local header.
bool CheckDiskSize(uint64_t diskSize, uint64_t programSize, const std::vector<ZipEntry>& entries,
                   std::string* error) {
  if (diskSize > kLargestDisk) {
    *error = "a disk may hold at most 2 GiB";
    return false;
  }
  uint64_t firstNeed = programSize + sizeof kSplitMarker;
  if (!entries.empty()) firstNeed += LocalRecordLength(entries[0]);
  if (diskSize < firstNeed) {
    *error = "a disk of " + std::to_string(diskSize) + " bytes cannot hold the self-extractor (" +
             std::to_string(programSize) + " bytes) and the first local header; disk 1 needs at least " +
             std::to_string(firstNeed) + " bytes";
    return false;
  }
  return true;
}

// A set keeps to the ordinary limits, where no record needs Zip64: the directory it
// cuts is the archive's own, with 4-byte offsets.
bool CheckWithoutZip64(const ZipArchive& archive, std::string* error) {
  const std::string instead = ", which needs Zip64; a spanned set holds no Zip64 records (build a single "
                              "self-extractor instead)";
  if (CountNeedsZip64(archive.entries.size())) {
    *error = "the archive has " + std::to_string(archive.entries.size()) + " entries, 65,535 or more" + instead;
    return false;
  }
  for (const ZipEntry& entry : archive.entries) {
    if (NeedsZip64(entry.compressedSize) || NeedsZip64(entry.uncompressedSize)) {
      *error = "entry \"" + entry.name + "\": 4 GiB or more" + instead;
      return false;
    }
  }
  if (NeedsZip64(archive.centralOffset + archive.centralSize)) {
    *error = "the archive is 4 GiB or larger" + instead;
    return false;
  }
  return true;
}

// Entries in the order of their data (entries sorted so): the local header with the name,
// the extra field and the encryption header as one record, the data, then what stands
// between the data and the next record (a descriptor) as another.
bool CutEntries(const std::vector<uint8_t>& zip, const std::vector<ZipEntry>& entries, size_t centralOffset,
                SegmentCutter* cutter, std::vector<SetPosition>* localPositions, std::string* error) {
  localPositions->assign(entries.size(), SetPosition());
  for (size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& entry = entries[i];
    size_t dataStart = entry.localHeaderOffset + LocalRecordLength(entry);
    size_t dataEnd = entry.dataOffset + entry.compressedSize;
    size_t next = i + 1 < entries.size() ? entries[i + 1].localHeaderOffset : centralOffset;
    if (dataStart > dataEnd || dataEnd > next) {
      *error = entry.name + ": the entry's data does not fit between its records";
      return false;
    }
    if (!cutter->Record(&zip[entry.localHeaderOffset], dataStart - entry.localHeaderOffset,
                        "the local header of " + entry.name, &(*localPositions)[i], error))
      return false;
    cutter->Data(zip.data() + dataStart, dataEnd - dataStart);
    if (next > dataEnd &&
        !cutter->Record(&zip[dataEnd], next - dataEnd, "the descriptor of " + entry.name, nullptr, error))
      return false;
  }
  return true;
}

// The directory: each record names the disk and the offset of its local header.
bool CutDirectory(const std::vector<uint8_t>& zip, const ZipArchive& archive, const std::vector<ZipEntry>& entries,
                  const std::vector<SetPosition>& localPositions, SegmentCutter* cutter,
                  std::vector<SetPosition>* centralPositions, std::string* error) {
  centralPositions->clear();
  size_t at = archive.centralOffset;
  for (size_t record = 0; record < archive.entries.size(); ++record) {
    size_t length = CentralRecordLength(zip, at);
    std::vector<uint8_t> bytes(zip.begin() + static_cast<long>(at), zip.begin() + static_cast<long>(at + length));
    uint32_t local = Read32(&bytes[42]);
    size_t index = 0;
    while (index < entries.size() && entries[index].localHeaderOffset != local) ++index;
    if (index == entries.size()) {
      *error = "a directory record names no local header";
      return false;
    }
    Write16(&bytes[34], static_cast<uint16_t>(localPositions[index].disk));
    Write32(&bytes[42], localPositions[index].offset);
    centralPositions->emplace_back();
    if (!cutter->Record(bytes.data(), length, "the directory record of " + entries[index].name,
                        &centralPositions->back(), error))
      return false;
    at += length;
  }
  return true;
}

// The end record counts the directory records on its own disk and says where the
// directory starts.
bool CutEndRecord(const std::vector<uint8_t>& zip, const ZipArchive& archive,
                  const std::vector<SetPosition>& centralPositions, SegmentCutter* cutter, SetPosition* placed,
                  std::string* error) {
  const size_t endLength = kEndRecordSize + Read16(&zip[archive.endRecordOffset + 20]);
  std::vector<uint8_t> end(zip.begin() + static_cast<long>(archive.endRecordOffset),
                           zip.begin() + static_cast<long>(archive.endRecordOffset + endLength));
  const uint32_t endDisk = cutter->DiskFor(endLength);
  SetPosition centralStart = centralPositions.empty() ? cutter->Here() : centralPositions[0];
  if (centralPositions.empty() && endDisk != centralStart.disk) centralStart = SetPosition{endDisk, 0};
  uint16_t recordsOnEndDisk = 0;
  for (const SetPosition& position : centralPositions)
    if (position.disk == endDisk) ++recordsOnEndDisk;
  Write16(&end[4], static_cast<uint16_t>(endDisk));
  Write16(&end[6], static_cast<uint16_t>(centralStart.disk));
  Write16(&end[8], recordsOnEndDisk);
  Write16(&end[10], static_cast<uint16_t>(archive.entries.size()));
  Write32(&end[16], centralStart.offset);
  return cutter->Record(end.data(), end.size(), "the end record", placed, error);
}

// The program on disk 1 and the segments; with .EXE names disk 1's segment goes into the
// program. The header names the last disk and where its end record lies in its segment,
// so that the self-extractor reads the directory there before it writes anything.
bool SealSet(const ProgramParts& parts, const SegmentCutter& cutter, bool exeNames, SetPosition endRecord,
             SpannedSet* set, std::string* error) {
  set->program = parts.image;
  set->segments.assign(cutter.disks.begin(), cutter.disks.end());
  if (exeNames) {
    set->program.insert(set->program.end(), set->segments[0].begin(), set->segments[0].end());
    set->segments[0].clear();
  }
  SfxHeaderRecord header = ReadSfxHeader(set->program, static_cast<size_t>(parts.headerOffset));
  header.lastDisk = static_cast<WORD>(endRecord.disk + 1);
  WriteSfxHeader(&set->program, static_cast<size_t>(parts.headerOffset), header);
  uint32_t flags = FlagSpanned | (exeNames ? static_cast<uint32_t>(FlagSegmentsNamedExe) : 0u);
  return SealProgram(parts, endRecord.offset, flags, &set->program, error);
}

// The directory and the end record, all on the last disk.
size_t DirectoryLength(const std::vector<uint8_t>& zip, const ZipArchive& archive) {
  return archive.endRecordOffset - archive.centralOffset + kEndRecordSize + Read16(&zip[archive.endRecordOffset + 20]);
}
}  // namespace

std::string SegmentFileName(const std::string& programName, bool exeNames) {
  size_t dot = programName.find_last_of('.');
  size_t slash = programName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = programName.size();
  std::string extension = programName.substr(dot);
  bool lowerCase = extension.size() > 1 && std::all_of(extension.begin() + 1, extension.end(),
                                                       [](char c) { return !(c >= 'A' && c <= 'Z'); });
  return programName.substr(0, dot) + (exeNames ? (lowerCase ? ".exe" : ".EXE") : (lowerCase ? ".zip" : ".ZIP"));
}

uint64_t ParseDiskSize(const std::string& text) {
  uint64_t value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > (1ULL << 40)) return 0;
  }
  if (i == 0) return 0;
  std::string unit = text.substr(i);
  if (unit.empty()) return value;
  if (unit == "k" || unit == "K") return value << 10;
  if (unit == "m" || unit == "M") return value << 20;
  return 0;
}

bool BuildSpannedSet(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& input, const SfxOptions& options,
                     const SpanOptions& span, SpannedSet* set, std::string* error) {
  ProgramParts parts;
  if (!PrepareProgram(stub, input, options, &parts, error)) return false;
  set->notes.warnings = parts.warnings;
  set->notes.archive = parts.archive;
  set->notes.recompressed = parts.recompressed;
  const ZipArchive& archive = parts.archive;
  if (!CheckWithoutZip64(archive, error)) return false;
  std::vector<ZipEntry> entries = archive.entries;
  std::sort(entries.begin(), entries.end(),
            [](const ZipEntry& a, const ZipEntry& b) { return a.localHeaderOffset < b.localHeaderOffset; });
  if (!CheckDiskSize(span.diskSize, parts.image.size(), entries, error)) return false;

  SegmentCutter cutter;
  cutter.capacity = span.diskSize;
  cutter.firstCapacity = span.diskSize - parts.image.size();
  cutter.firstShift = span.exeNames ? static_cast<uint32_t>(parts.image.size()) : 0;
  cutter.Data(kSplitMarker, sizeof kSplitMarker);
  std::vector<SetPosition> localPositions, centralPositions;
  SetPosition endRecord;
  if (!CutEntries(parts.zip, entries, archive.centralOffset, &cutter, &localPositions, error) ||
      !cutter.KeepTogether(DirectoryLength(parts.zip, archive), "the directory and the end record", error) ||
      !CutDirectory(parts.zip, archive, entries, localPositions, &cutter, &centralPositions, error) ||
      !CutEndRecord(parts.zip, archive, centralPositions, &cutter, &endRecord, error))
    return false;
  if (cutter.disks.size() > kMostDisks) {
    *error = "the set would need " + std::to_string(cutter.disks.size()) + " disks; labels allow at most " +
             std::to_string(kMostDisks);
    return false;
  }
  return SealSet(parts, cutter, span.exeNames, endRecord, set, error);
}
