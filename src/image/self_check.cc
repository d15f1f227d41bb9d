// Opening the program's own file and the image checksum. The checksum covers the file
// from offset 0 (or from the end of the PE headers) up to the archive, with the header's
// checksum field counted as zero, so a builder can compute it over the finished file.
#include "image/self_check.h"

#include "decode/crc32.h"
#include "image/sfx_header.h"
#include "extract/extract_state.h"
#include "startup/messages.h"
#include "startup/startup_state.h"

void OpenOwnFile() {
  ArchiveFile = _lopen(ProgramPath, OF_READ | OF_SHARE_DENY_WRITE);
  if (ArchiveFile == HFILE_ERROR) ShowHeaderCorrupt();
}

namespace {
DWORD ReadDword(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }

// The first copy of the magic in the image, or -1.
LONG FindMagic(const BYTE* image, DWORD length, const BYTE* magic) {
  for (DWORD p = 0; p + kSfxMagicLength <= length; ++p) {
    DWORD i = 0;
    while (i < kSfxMagicLength && image[p + i] == magic[i]) ++i;
    if (i == kSfxMagicLength) return static_cast<LONG>(p);
  }
  return -1;
}

// Where the checksummed range begins: 0, or after the PE headers; -1 if that lies
// outside the image (no builder writes such a header).
LONG ChecksumStart(const BYTE* image, DWORD length, bool afterHeaders) {
  if (!afterHeaders) return 0;
  if (length < kNewHeaderOffsetField + 4) return -1;
  DWORD start = ReadDword(image + kNewHeaderOffsetField) + kPeHeadersLength;
  if (start < kPeHeadersLength || start > length) return -1;
  return static_cast<LONG>(start);
}

bool ImageChecksumMatches(BYTE* image, DWORD length, DWORD expected, const BYTE* magic) {
  if (_llseek(ArchiveFile, 0, FILE_BEGIN) != 0 || length == 0) return false;
  if (_lread(ArchiveFile, image, length) != length) return false;
  LONG header = FindMagic(image, length, magic);
  if (header < 0) return false;
  for (DWORD i = 0; i < 4 && header + 8 + i < length; ++i) image[header + 8 + i] = 0;
  LONG start = ChecksumStart(image, length, (SfxHeader.flags & FlagChecksumAfterHeaders) != 0);
  if (start < 0) return false;
  RunningCrc = 0xFFFFFFFF;
  CrcUpdate(image + start, length - static_cast<DWORD>(start));
  RunningCrc = ~RunningCrc;
  return RunningCrc == expected;
}
}  // namespace

void VerifyImageChecksum(DWORD length, DWORD expected, const BYTE* magic) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length);
  BYTE* image = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  bool matches = image && ImageChecksumMatches(image, length, expected, magic);
  if (image) GlobalUnlock(block);
  if (block) GlobalFree(block);
  if (!matches) ShowHeaderCorrupt();
}
