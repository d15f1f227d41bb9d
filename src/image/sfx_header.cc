// The header template. A builder patches these bytes in the file; the stub only reads
// them from its loaded image, so they live with the read-only data: a writable .data
// section of their own would cost the stub a whole 512-byte file block.
#include "image/sfx_header.h"

__attribute__((section(".rdata$sfx_header"))) SfxHeaderRecord SfxHeader = {
    {0x4A, 0x4C, 0x58, 0x01, 0x73, 0x66, 0x78, 0x02}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

LONG FindMagic(const BYTE* bytes, DWORD length, const BYTE* magic) {
  for (DWORD p = 0; p + kSfxMagicLength <= length; ++p) {
    int i = 0;
    while (i < kSfxMagicLength && bytes[p + i] == magic[i]) ++i;
    if (i == kSfxMagicLength) return static_cast<LONG>(p);
  }
  return -1;
}
