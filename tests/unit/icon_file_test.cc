// .ico files: bitmap and PNG images read as they are, the group that lists them, and a
// table of broken files, each refused with its reason.
#include "builder/pe/icon_file.h"

#include <gtest/gtest.h>

#include "format/le_fields.h"
#include "unit/exit_guard.h"
#include "unit/memory_limit.h"
#include "unit/pe_fixture.h"
#include "unit/test_files.h"

// The icotool listing below shows that the first two arguments of BitmapIcon are the width and the
// bit depth. The test compares each image's bytes, width and bit count with what was made.
TEST(IconFile, ReadsBitmapAndPngImagesAsTheyAre) {
  const std::vector<IconImage> made = {BitmapIcon(16, 32, 1), BitmapIcon(32, 8, 2), PngIcon(256, 3)};
  std::vector<IconImage> read;
  std::string error;
  ASSERT_TRUE(ReadIconFile(IcoFile(made), &read, &error)) << error;
  ASSERT_EQ(read.size(), made.size());
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(read[i].data, made[i].data) << i;
    EXPECT_EQ(read[i].width, made[i].width) << i;
    EXPECT_EQ(read[i].bitCount, made[i].bitCount) << i;
  }
  // icotool, an independent reader, sees the same three images.
  TempDir dir;
  WriteBytes(dir.File("made.ico"), IcoFile(made));
  int status = 0;
  // The path is single-quoted so the shell takes it as one word even if it holds spaces.
  const std::string listing = CommandOutput("icotool -l '" + dir.File("made.ico") + "'", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(listing.find("--width=16 --height=16 --bit-depth=32"), std::string::npos) << listing;
  EXPECT_NE(listing.find("--width=32 --height=32 --bit-depth=8"), std::string::npos) << listing;
  EXPECT_NE(listing.find("--width=256 --height=256 --bit-depth=32"), std::string::npos) << listing;

  // The file the fixture program's icon came from, made by icotool.
  ASSERT_TRUE(ReadIconFile(ReadBytes(TARVEX_FIXTURE_ICON), &read, &error)) << error;
  EXPECT_EQ(read.size(), 1u);
}

TEST(IconFile, AGroupListsTheImagesByNumber) {
  const std::vector<IconImage> made = {BitmapIcon(48, 24, 4), PngIcon(64, 5)};
  std::vector<IconGroupEntry> entries;
  std::string error;
  ASSERT_TRUE(ReadIconGroup(MakeIconGroup(made, {7, 9}), &entries, &error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, 7);
  EXPECT_EQ(entries[1].id, 9);
  EXPECT_EQ(entries[0].image.width, 48);
  EXPECT_EQ(entries[1].dataSize, made[1].data.size());
  // The six bytes are an icon header of reserved 0, type 1 and count 3, little-endian, with no
  // directory entries after it.
  EXPECT_FALSE(ReadIconGroup({0, 0, 1, 0, 3, 0}, &entries, &error)) << "three entries promised, none there";
}

TEST(IconFile, RefusesBrokenFiles) {
  const std::vector<uint8_t> good = IcoFile({BitmapIcon(16, 4, 1), PngIcon(32, 2)});
  // The header is 6 bytes and each directory entry 16, so the first image starts after two
  // entries, and the PNG image starts right after the bitmap's data.
  const size_t firstImage = 6 + 2 * 16, pngImage = firstImage + BitmapIcon(16, 4, 1).data.size();
  struct Case {
    const char* what;
    size_t at;  // where `value` goes (16-bit below 6, else 32-bit), or the length to cut to
    uint32_t value;
    bool cut;
    const char* reason;
  } cases[] = {
      {"empty", 0, 0, true, "too short for an icon file"},
      {"a cursor", 2, 2, false, "a cursor, not an icon"},
      {"another kind", 2, 7, false, "not an icon file"},
      {"reserved word set", 0, 1, false, "not an icon file"},
      {"no images", 4, 0, false, "the icon file holds no images"},
      {"more entries than the file holds", 4, 1000, false, "the icon directory is cut short"},
      {"an empty image", 6 + 8, 0, false, "image 1 is empty"},
      {"an image past the end", 6 + 16 + 12, 0x10000, false, "image 2 lies outside the file"},
      {"an image inside the directory", 6 + 12, 6, false, "image 1 lies outside the file"},
      {"cut inside the PNG", pngImage + 20, 0, true, "image 2 lies outside the file"},
      {"a PNG without its header", pngImage + 12, 0x54414449, false, "image 2 is a PNG without its header"},
      {"neither PNG nor bitmap", firstImage, 12, false, "image 1 is neither a PNG nor a bitmap"},
      {"a bitmap of 3 bits", firstImage + 14, 0x00000003, false, "image 1 is a bitmap of an unknown kind"},
  };
  // Each case starts from the good file and makes one change: it cuts the file to `at` bytes, or
  // writes a 16-bit header field, or writes a 32-bit value. In an entry, the size sits at +8 and
  // the offset at +12. At the image's own offset 12 sits a PNG's first chunk type, and at +14 a
  // bitmap header's bit count.
  for (const Case& c : cases) {
    std::vector<uint8_t> file = good;
    if (c.cut) file.resize(c.at);
    else if (c.at < 6) Write16(&file[c.at], static_cast<uint16_t>(c.value));
    else Write32(&file[c.at], c.value);
    std::vector<IconImage> images;
    std::string error;
    EXPECT_FALSE(ReadIconFile(file, &images, &error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
}

// A file of 1.1 MB whose 65,535 entries all name one image of 100 KB is refused for the
// images' total, before gigabytes are asked for: the child's memory is held to 64 MiB.
TEST(IconFileDeathTest, EntriesSharingOneImageCountEachTime) {
  // 65535 is the largest count 16 bits hold. The directory takes 6 + 65535·16 = 1,048,566 bytes,
  // and the image follows it.
  const size_t count = 65535, imageSize = 100000, imageAt = 6 + count * 16;
  std::vector<uint8_t> file(imageAt, 0);
  Write16(&file[2], 1);
  Write16(&file[4], static_cast<uint16_t>(count));
  const std::vector<uint8_t> image = BitmapIcon(32, 32, 1).data;
  file.insert(file.end(), image.begin(), image.end());
  // The image is padded or cut to exactly 100,000 bytes, so every entry's size and offset lie
  // inside the file and only the total, 65535 × 100,000, goes over the limit.
  file.resize(imageAt + imageSize);
  for (size_t i = 0; i < count; ++i) {
    // Each entry's first byte, the width, is set to 32.
    file[6 + i * 16] = 32;
    Write32(&file[6 + i * 16 + 8], static_cast<uint32_t>(imageSize));
    Write32(&file[6 + i * 16 + 12], static_cast<uint32_t>(imageAt));
  }
  // The block runs in a child process capped at 64 MiB of growth. It exits 0 only if the file is
  // refused, and its error must appear on stderr.
  EXPECT_EXIT(
      {
        AllowProcessExit();
        LimitGrowthTo(64 << 20);
        std::vector<IconImage> images;
        std::string error;
        bool read = ReadIconFile(file, &images, &error);
        fprintf(stderr, "%s\n", error.c_str());
        exit(read ? 1 : 0);
      },
      ::testing::ExitedWithCode(0),
      "the images come to more than 4194304 bytes, the most the program's resources take");
}
