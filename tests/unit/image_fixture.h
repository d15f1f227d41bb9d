// A small stand-in for a self-extractor image: PE-style headers, the header record in
// the data, and option bytes up to the archive start. Enough for the checksum rules.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "image/sfx_header.h"

struct FakeImage {
  std::vector<uint8_t> bytes;
  size_t headerOffset;
};

const uint32_t kFakeNewHeader = 0x80;  // e_lfanew of the fake image

inline FakeImage MakeFakeImage(uint32_t flags, size_t size = 0x400) {
  FakeImage image{std::vector<uint8_t>(size), 0x200};
  for (size_t i = 0; i < size; ++i) image.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  image.bytes[0] = 'M';
  image.bytes[1] = 'Z';
  for (int i = 0; i < 4; ++i) image.bytes[60 + i] = static_cast<uint8_t>(kFakeNewHeader >> (8 * i));
  SfxHeaderRecord header = SfxHeader;  // the template: magic and zeros
  header.archiveStart = static_cast<DWORD>(size);
  header.flags = flags;
  header.complete = 0xFFFF;
  memcpy(image.bytes.data() + image.headerOffset, &header, sizeof header);
  return image;
}
