// Icons: the images of an .ico file, and the icon group resource that lists them. A
// group's entries are the file's directory entries with the image's resource number in
// place of its file offset; each image becomes an icon resource of its own.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct IconImage {
  uint8_t width = 0;  // 0 stands for 256
  uint8_t height = 0;
  uint8_t colorCount = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  std::vector<uint8_t> data;  // a DIB (BITMAPINFOHEADER, XOR and AND masks) or a PNG
};

// The largest .ico file read, and the most image bytes it may give in all (they go into the
// program's resource section): a full set of sizes up to 256 pixels as PNG fits in both.
const size_t kLargestIconFile = 4 << 20;
const size_t kMostIconImageBytes = 4 << 20;

// The images of an .ico file; false with the reason when the file is not a sound one, or
// when its images come to more than kMostIconImageBytes (entries sharing one image count
// each time).
bool ReadIconFile(const std::vector<uint8_t>& file, std::vector<IconImage>* images, std::string* error);

// One entry of an icon group: the image's description and its icon resource's number.
struct IconGroupEntry {
  IconImage image;  // without data
  uint32_t dataSize = 0;
  uint16_t id = 0;
};

std::vector<uint8_t> MakeIconGroup(const std::vector<IconImage>& images, const std::vector<uint16_t>& ids);
bool ReadIconGroup(const std::vector<uint8_t>& data, std::vector<IconGroupEntry>* entries, std::string* error);
