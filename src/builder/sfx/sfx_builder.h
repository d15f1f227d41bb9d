// Putting a self-extractor together: the embedded stub, the option strings, the archive
// with its directory offsets moved by the archive's start (with Zip64 fields where the
// moved offsets need them), the header fields, and last the image checksum. Offsets and
// the total size past 4 GiB keep their high parts in the header's fields at 32 and 36.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/sfx/sfx_options.h"
#include "builder/zip/recompress.h"
#include "builder/zip/zip_archive.h"

// What a build tells beyond its bytes: the warnings for the terminal, the directory of the
// archive the self-extractor carries, for the summary and the listing of its entries, and
// the entries recompressed on the way.
struct BuildNotes {
  std::vector<std::string> warnings;
  ZipArchive archive;
  std::vector<RecompressedEntry> recompressed;
};

// Any ordinary ZIP archive is taken: one the stub cannot walk as it is is rewritten
// (zip_rewrite.h; only entries in other methods are recompressed, as options.zipInput
// says), then refused with a reason if still unfit.
// Memory: the archive three times at the peak (the input, its walkable copy, the output)
// and its directory as records (ZipEntry); the names checked as a whole on the way. A
// folder of 1,000,000 one-byte files (an archive of 117 MB) peaked at 0.77 GB here,
// about 0.75 KB an entry with the archive's own bytes.
bool BuildSelfExtractor(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& zip, SfxOptions options,
                        std::vector<uint8_t>* out, BuildNotes* notes, std::string* error);
// The same when the notes do not matter.
bool BuildSelfExtractor(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& zip, SfxOptions options,
                        std::vector<uint8_t>* out, std::string* error);

// The pieces a self-extractor is made of, before its archive is placed: the walkable
// archive and its directory, the options as they apply to it, and the program image (the
// stub with its stored texts and the option strings behind it).
struct ProgramParts {
  std::vector<uint8_t> zip;
  ZipArchive archive;
  SfxOptions options;  // passwordProtected is set when an entry is encrypted
  std::vector<std::string> warnings;
  std::vector<RecompressedEntry> recompressed;
  uint64_t totalSize = 0;
  std::vector<uint8_t> image;
  size_t catalogOffset = 0;  // the stored texts follow the stub, the option strings them
  size_t infoOffset = 0;
  long headerOffset = -1;
  uint32_t entryPoint = 0;
};

bool PrepareProgram(const std::vector<uint8_t>& stub, const std::vector<uint8_t>& input, const SfxOptions& options,
                    ProgramParts* parts, std::string* error);

// Fills the header of the program in *out (which starts with parts.image) and seals its
// image checksum, then its PE checksum; the archive is taken to start right after the
// image. endRecordOffset is where the ordinary end record lies (a spanned set's: in its
// last disk's segment).
bool SealProgram(const ProgramParts& parts, uint64_t endRecordOffset, uint32_t extraFlags, std::vector<uint8_t>* out,
                 std::string* error);
