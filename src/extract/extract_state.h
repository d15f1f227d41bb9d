// Process-wide state of the extraction side: the entry being written and the run it is
// part of, each one plain record with one owner. An entry's fields hold from its local
// header until the next one's; a run's counters from the dialog's start of a run to its end.
#pragma once

#include <stdint.h>

#include "image/dialog_controls.h"
#include "platform/win32.h"

// An output path is at most a 260-character folder, a separator and a 200-byte name; in
// UTF-8 the folder takes up to three bytes a character.
const int kLongestEntryName = 200;
const int kOutputPathCapacity = 1024;

#pragma pack(push, 1)
// The 26 bytes after a local file header signature.
struct LocalHeaderRecord {
  uint16_t versionNeeded;
  uint16_t flags;           // bit 0 encrypted, bit 3 data descriptor follows the data
  uint16_t method;          // 0 stored, 8 deflated
  uint16_t time;            // DOS time
  uint16_t date;            // DOS date
  uint32_t crc32;
  uint32_t compressedSize;  // includes an encryption header
  uint32_t uncompressedSize;
  uint16_t nameLength;
  uint16_t extraLength;
};
#pragma pack(pop)
static_assert(sizeof(LocalHeaderRecord) == 26, "a local header holds 26 bytes after its signature");

// The entry the walk is on. Owner: ExtractLocalEntry fills the header, flags and names;
// the refills (archive_input.h) lower remaining; output staging (output_staging.h) moves
// the output counters; output_file.h opens, names and closes the output file.
struct EntryRecord {
  LocalHeaderRecord header;
  bool encrypted;       // refills decrypt in place
  bool hasDescriptor;   // the entry's sizes and CRC follow its data
  bool nameUtf8;        // name and output paths are UTF-8 (wide_names.h); cleared when a run ends
  bool zip64;           // the sizes came from a Zip64 extra field (and a descriptor has 8-byte sizes)
  uint64_t compressedSize;    // the header's sizes, or the Zip64 field's where the header defers to it
  uint64_t uncompressedSize;
  uint64_t remaining;   // compressed bytes of its data not taken yet (lowered by refills and CheckPassword)
  char name[kOutputPathCapacity];         // the stored name, then the output path
  char displayName[kOutputPathCapacity];  // the name shown in progress and messages

  HFILE outputFile;                          // the file being written; 0 when none
  char outputTempName[kOutputPathCapacity];  // its name until it takes the entry's; "" when none
  uint8_t* outputCursor;  // next staged byte in OutputBuffer; reset per entry and by every flush
  int32_t outputCount;    // bytes staged since the last flush, 0..2047 between calls
  uint64_t outputLeft;    // bytes the entry may still give: its recorded size less those taken
  bool outputOverran;     // the entry gave more than its recorded size; set by StageOutput
};

// One extraction run and the archive it reads. Owner: RunExtraction sets going and
// entriesRead; the dialog (or the host session) zeroes the counters before a run and shows
// the meter; start-up sets the spanned-set fields and RequestDisk moves disk; the overwrite
// question (output_paths.h) sets the standing answer.
struct RunRecord {
  bool going;                  // a run is in progress
  uint64_t bytesDone;          // output bytes flushed in this run
  uint64_t bytesAtLastUpdate;  // bytesDone when the progress bar last moved
  int32_t fileCount;           // entries extracted in this run
  uint32_t entriesRead;        // local headers the walk has read in this run
  bool meterVisible;           // the progress bar is shown instead of the status line
  bool spanned;                // the archive is a spanned disk set
  bool exeNames;               // a spanned set's segment files end in ".EXE" (else ".ZIP")
  uint16_t disk;               // the disk whose segment file is open
  // The overwrite question's answer that stands for the rest of the run: 0 (ask),
  // IDC_YESTOALL, IDC_NOTOALL, or IDCANCEL, which ended it; 0 again when a run starts.
  int standingAnswer;
};

extern EntryRecord CurrentEntry;
extern RunRecord CurrentRun;

// The meter's message that moves its bar; the controls are image/dialog_controls.h's.
const UINT METER_SETPOS = WM_USER + 2;
