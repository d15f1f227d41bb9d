// The builder's image checksum: the same CRC-32 that an independent computation gives
// over the file with the two checksum fields zeroed, from 0 or from the end of the PE
// headers.
#include "builder/sfx/image_checksum.h"

#include <gtest/gtest.h>
#include <string.h>
#include <zlib.h>

#include "unit/image_fixture.h"

namespace {
// The CRC-32 of [start, end) with the header's checksum and the PE checksum (88 bytes
// after the PE signature) as zeros.
uint32_t ZlibChecksum(std::vector<uint8_t> bytes, size_t headerOffset, size_t start, size_t end) {
  memset(bytes.data() + headerOffset + 8, 0, 4);
  memset(bytes.data() + kFakeNewHeader + 88, 0, 4);
  return crc32(0, bytes.data() + start, static_cast<uInt>(end - start));
}
}  // namespace

TEST(ImageChecksum, MatchesAnIndependentCrcOverTheRange) {
  for (uint32_t flags : {0u, static_cast<uint32_t>(FlagChecksumAfterHeaders)}) {
    FakeImage image = MakeFakeImage(flags);
    image.bytes[image.headerOffset + 8] = 0x55;  // a stale checksum must not count
    std::string error;
    ASSERT_TRUE(SealImageChecksum(&image.bytes, &error)) << error;
    size_t start = flags ? kFakeNewHeader + 248 : 0;
    SfxHeaderRecord header = ReadSfxHeader(image.bytes, image.headerOffset);
    EXPECT_EQ(header.imageChecksum, ZlibChecksum(image.bytes, image.headerOffset, start, image.bytes.size()));
    EXPECT_NE(header.imageChecksum, 0u);
  }
}

TEST(ImageChecksum, AfterHeadersIgnoresThePeHeadersOnly) {
  FakeImage image = MakeFakeImage(FlagChecksumAfterHeaders);
  std::string error;
  ASSERT_TRUE(SealImageChecksum(&image.bytes, &error));
  const uint32_t sealed = ReadSfxHeader(image.bytes, image.headerOffset).imageChecksum;
  struct Case {
    size_t offset;
    bool changesChecksum;
  } cases[] = {
      {0x10, false},                       // DOS stub
      {kFakeNewHeader + 8, false},         // PE time stamp
      {kFakeNewHeader + 247, false},       // last byte of the optional header
      {kFakeNewHeader + 248, true},        // first byte of the section table
      {0x3FF, true},                       // info block, just before the archive
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> changed = image.bytes;
    changed[c.offset] ^= 0xFF;
    uint32_t checksum = 0;
    ASSERT_TRUE(ComputeImageChecksum(changed, image.headerOffset, 0x400, true, &checksum, &error));
    EXPECT_EQ(checksum != sealed, c.changesChecksum) << "offset " << c.offset;
  }
}

TEST(ImageChecksum, RefusesRangesOutsideTheFile) {
  FakeImage image = MakeFakeImage(0);
  uint32_t checksum;
  std::string error;
  EXPECT_FALSE(ComputeImageChecksum(image.bytes, image.headerOffset, 0x401, false, &checksum, &error));
  EXPECT_FALSE(ComputeImageChecksum(image.bytes, image.headerOffset, 0x210, false, &checksum, &error));
  std::vector<uint8_t> noHeader(0x400, 0);
  EXPECT_FALSE(SealImageChecksum(&noHeader, &error));
  EXPECT_EQ(FindSfxHeader(image.bytes, image.bytes.size()), static_cast<long>(image.headerOffset));
}
