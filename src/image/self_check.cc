// Opening the program's own file, the image checksum and the checks after the preparation
// step. The checksum covers the file from offset 0 (or from the end of the PE headers) up
// to the archive, with the header's checksum field and the PE checksum counted as zero,
// so a builder can compute it over the finished file.
#include "image/self_check.h"

#include "control/messages.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "format/le_fields.h"
#include "image/file_position.h"
#include "image/message_catalog.h"
#include "image/sfx_header.h"
#include "image/zip_signature.h"

void OpenOwnFile() {
  ArchiveFile = _lopen(ProgramPath, OF_READ | OF_SHARE_DENY_WRITE);
  if (ArchiveFile == HFILE_ERROR) ShowHeaderCorrupt();
}

namespace {
// Where the checksummed range begins: 0, or after the PE headers; -1 if that lies
// outside the image (no builder writes such a header).
LONG ChecksumStart(const BYTE* image, DWORD length, bool afterHeaders) {
  if (!afterHeaders) return 0;
  if (length < kNewHeaderOffsetField + 4) return -1;
  DWORD start = Read32(image + kNewHeaderOffsetField) + kPeHeadersLength;
  if (start < kPeHeadersLength || start > length) return -1;
  return static_cast<LONG>(start);
}

bool ImageChecksumMatches(BYTE* image, DWORD length, DWORD expected, const BYTE* magic) {
  if (_llseek(ArchiveFile, 0, FILE_BEGIN) != 0 || length == 0) return false;
  if (_lread(ArchiveFile, image, length) != length) return false;
  LONG header = FindMagic(image, length, magic);
  DWORD checksum;
  return header >= 0 &&
         ImageChecksumOf(image, length, static_cast<DWORD>(header) + offsetof(SfxHeaderRecord, imageChecksum),
                         (SfxHeader.flags & FlagChecksumAfterHeaders) != 0, &checksum) &&
         checksum == expected;
}

// The file's AddressOfEntryPoint is the one the builder recorded.
bool CheckEntryPoint() {
  BYTE headers[kPeHeadersLength];
  bool matches = false;
  HFILE file = _lopen(ProgramPath, OF_READ | OF_SHARE_DENY_NONE);
  if (file != HFILE_ERROR) {
    // The DOS header's 64 bytes first, in the same buffer, for the PE headers' offset.
    if (_lread(file, headers, 64) == 64) {
      LONG newHeader = static_cast<LONG>(Read32(headers + kNewHeaderOffsetField));
      matches = _llseek(file, newHeader, FILE_BEGIN) == newHeader &&
                _lread(file, headers, kPeHeadersLength) == kPeHeadersLength &&
                Read32(headers + 40) == SfxHeader.entryPoint;
    }
    _lclose(file);
  }
  return matches;
}
}  // namespace

bool ImageChecksumOf(BYTE* image, DWORD length, DWORD checksumField, bool afterHeaders, DWORD* checksum) {
  LONG start = ChecksumStart(image, length, afterHeaders);
  if (start < 0 || checksumField > length || length - checksumField < 4) return false;
  __builtin_memset(image + checksumField, 0, 4);
  // From offset 0 the range takes in the PE checksum, which the builder writes after this
  // one (it sums the whole file): it counts as zero, or each would change the other.
  if (length >= kNewHeaderOffsetField + 4) {
    DWORD peChecksum = Read32(image + kNewHeaderOffsetField) + kPeChecksumField;
    if (peChecksum >= kPeChecksumField && peChecksum <= length - 4) __builtin_memset(image + peChecksum, 0, 4);
  }
  RunningCrc = 0xFFFFFFFF;
  CrcUpdate(image + start, length - start);
  *checksum = ~RunningCrc;
  return true;
}

void VerifyImageChecksum(DWORD length, DWORD expected, const BYTE* magic) {
  // Fixed memory: the handle is the pointer, nothing to lock.
  BYTE* image = static_cast<BYTE*>(GlobalAlloc(GPTR, length));
  bool matches = image && ImageChecksumMatches(image, length, expected, magic);
  if (image) GlobalFree(image);
  if (!matches) ShowHeaderCorrupt();
}

void CheckEndRecord() {
  char signature[4];
  if (!SeekFileTo(ArchiveFile, EndRecordPosition(SfxHeader)) || _lread(ArchiveFile, signature, 4) != 4 ||
      !MatchesSignature(signature, SignatureEndRecord))
    ShowFatal(MessageText(MsgDamaged));
}

int CheckPreparedImage() {
  if (!CheckEntryPoint()) return MsgDamaged;
  return SfxHeader.complete ? kImagePasses : MsgIncompleteImage;
}
