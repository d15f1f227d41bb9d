// Reading .ico files and icon groups.
//
// Format note: an .ico file starts with 0, its type (1 for icons, 2 for cursors) and the
// number of images, each 16-bit; then one 16-byte entry per image: width, height, colour
// count, a reserved byte, planes and bits per pixel (16-bit each), the image's size and
// its offset in the file (32-bit each). A group resource has the same 6-byte start and
// 14-byte entries whose last field is the icon resource's 16-bit number.
#include "builder/pe/icon_file.h"

#include <string.h>

#include "format/le_fields.h"

namespace {
const size_t kIconDirectory = 6;
const size_t kFileEntry = 16;
const size_t kGroupEntry = 14;
const uint16_t kIconKind = 1;
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool Refuse(const std::string& reason, std::string* error) {
  *error = reason;
  return false;
}

bool Fits(size_t size, size_t at, size_t length) { return at <= size && size - at >= length; }

// The image is a PNG with its header chunk, or a DIB whose header a reader can take.
bool CheckImage(const IconImage& image, size_t index, std::string* error) {
  const std::vector<uint8_t>& d = image.data;
  const std::string which = "image " + std::to_string(index + 1) + " ";
  if (d.size() >= 8 && memcmp(d.data(), kPngSignature, 8) == 0) {
    if (d.size() < 8 + 8 + 13 || memcmp(&d[12], "IHDR", 4) != 0)
      return Refuse(which + "is a PNG without its header", error);
    return true;
  }
  if (d.size() < 40) return Refuse(which + "is neither a PNG nor a bitmap", error);
  const uint32_t headerSize = Read32(&d[0]);
  const uint16_t planes = Read16(&d[12]), bits = Read16(&d[14]);
  if (headerSize != 40 && headerSize != 108 && headerSize != 124)
    return Refuse(which + "is neither a PNG nor a bitmap", error);
  if (headerSize > d.size()) return Refuse(which + "is cut short", error);
  if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return Refuse(which + "is a bitmap of an unknown kind", error);
  return true;
}
}  // namespace

bool ReadIconFile(const std::vector<uint8_t>& file, std::vector<IconImage>* images, std::string* error) {
  images->clear();
  if (file.size() < kIconDirectory) return Refuse("too short for an icon file", error);
  if (Read16(&file[0]) != 0 || Read16(&file[2]) != kIconKind)
    return Refuse(Read16(&file[2]) == 2 ? "a cursor, not an icon" : "not an icon file", error);
  const size_t count = Read16(&file[4]);
  if (count == 0) return Refuse("the icon file holds no images", error);
  if (!Fits(file.size(), kIconDirectory, count * kFileEntry)) return Refuse("the icon directory is cut short", error);
  size_t imageBytes = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = &file[kIconDirectory + i * kFileEntry];
    IconImage image;
    image.width = entry[0];
    image.height = entry[1];
    image.colorCount = entry[2];
    image.planes = Read16(entry + 4);
    image.bitCount = Read16(entry + 6);
    const uint32_t size = Read32(entry + 8), offset = Read32(entry + 12);
    if (size == 0) return Refuse("image " + std::to_string(i + 1) + " is empty", error);
    if (offset < kIconDirectory + count * kFileEntry || !Fits(file.size(), offset, size))
      return Refuse("image " + std::to_string(i + 1) + " lies outside the file", error);
    imageBytes += size;
    if (imageBytes > kMostIconImageBytes)
      return Refuse("the images come to more than " + std::to_string(kMostIconImageBytes) +
                        " bytes, the most the program's resources take",
                    error);
    image.data.assign(file.begin() + offset, file.begin() + offset + size);
    if (!CheckImage(image, i, error)) return false;
    images->push_back(image);
  }
  return true;
}

std::vector<uint8_t> MakeIconGroup(const std::vector<IconImage>& images, const std::vector<uint16_t>& ids) {
  std::vector<uint8_t> group(kIconDirectory + images.size() * kGroupEntry, 0);
  Write16(&group[2], kIconKind);
  Write16(&group[4], static_cast<uint16_t>(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    uint8_t* entry = &group[kIconDirectory + i * kGroupEntry];
    entry[0] = images[i].width;
    entry[1] = images[i].height;
    entry[2] = images[i].colorCount;
    Write16(entry + 4, images[i].planes);
    Write16(entry + 6, images[i].bitCount);
    Write32(entry + 8, static_cast<uint32_t>(images[i].data.size()));
    Write16(entry + 12, ids[i]);
  }
  return group;
}

bool ReadIconGroup(const std::vector<uint8_t>& data, std::vector<IconGroupEntry>* entries, std::string* error) {
  entries->clear();
  if (data.size() < kIconDirectory || Read16(&data[2]) != kIconKind)
    return Refuse("the icon group is malformed", error);
  const size_t count = Read16(&data[4]);
  if (!Fits(data.size(), kIconDirectory, count * kGroupEntry)) return Refuse("the icon group is cut short", error);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &data[kIconDirectory + i * kGroupEntry];
    IconGroupEntry entry;
    entry.image.width = p[0];
    entry.image.height = p[1];
    entry.image.colorCount = p[2];
    entry.image.planes = Read16(p + 4);
    entry.image.bitCount = Read16(p + 6);
    entry.dataSize = Read32(p + 8);
    entry.id = Read16(p + 12);
    entries->push_back(entry);
  }
  return true;
}
