// Draws the stub's icon and writes it as an .ico file: a blue box with a yellow arrow
// going into it, at 16, 32 and 48 pixels (Windows draws the 24-pixel views from the
// 32-pixel image, which saves the stub a 512-byte step). The picture is a few shapes in a unit
// square with a dark outline, sampled 4 by 4 times in each pixel, so every size gets
// smooth edges of partial transparency from the same drawing. Each image is a 32-bit
// RGBA PNG, which Windows reads since Vista: smaller than the bitmaps, in a stub counted
// in bytes. Usage: icon_maker OUT.ico
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

#include <vector>

namespace {
// Per pixel, in each direction: 17 levels of edge coverage, as smooth to the eye at these
// sizes as 8 by 8, and the fewer levels pack 270 bytes smaller.
const int kSamples = 4;

struct Rgba {
  double red, green, blue, alpha;
};

const Rgba kClear = {0, 0, 0, 0};
const Rgba kOutline = {16, 24, 48, 1};
const Rgba kGoldLight = {255, 222, 64, 1}, kGoldDark = {214, 150, 0, 1};
const Rgba kLid = {28, 64, 150, 1}, kEdge = {214, 232, 255, 1};
const Rgba kBoxLight = {46, 112, 218, 1}, kBoxDark = {24, 62, 158, 1};

bool InArrow(double x, double y) {
  // A shaft from the top and a head pointing down into the box.
  bool shaft = x >= 0.40 && x < 0.60 && y >= 0.04 && y < 0.40;
  double half = (0.66 - y) * 0.95;  // the head narrows to its point at y = 0.66
  return shaft || (y >= 0.38 && y < 0.66 && x >= 0.5 - half && x < 0.5 + half);
}

bool InLid(double x, double y) { return x >= 0.08 && x < 0.92 && y >= 0.46 && y < 0.56; }
bool InFront(double x, double y) { return x >= 0.12 && x < 0.88 && y >= 0.56 && y < 0.94; }
bool InPicture(double x, double y) { return InArrow(x, y) || InLid(x, y) || InFront(x, y); }

// The colour of the picture at (x, y) in the unit square, y downwards; outline is the
// width of the dark line around it, one pixel of the size being drawn.
Rgba ColourAt(double x, double y, double outline) {
  if (InArrow(x, y)) return x < 0.5 ? kGoldLight : kGoldDark;
  if (InLid(x, y)) return kLid;
  if (InFront(x, y)) return y < 0.62 ? kEdge : x < 0.5 ? kBoxLight : kBoxDark;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (InPicture(x + dx * outline, y + dy * outline)) return kOutline;
  return kClear;
}

// size * size pixels, 4 bytes each: red, green, blue and straight (not premultiplied) alpha.
std::vector<uint8_t> Draw(int size) {
  std::vector<uint8_t> pixels;
  const double step = 1.0 / (size * kSamples), outline = 1.0 / size;
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column) {
      Rgba sum = {0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          Rgba c = ColourAt((column * kSamples + sx + 0.5) * step, (row * kSamples + sy + 0.5) * step, outline);
          sum = {sum.red + c.red * c.alpha, sum.green + c.green * c.alpha, sum.blue + c.blue * c.alpha,
                 sum.alpha + c.alpha};
        }
      double alpha = sum.alpha / (kSamples * kSamples);
      for (double channel : {sum.red, sum.green, sum.blue})
        pixels.push_back(sum.alpha > 0 ? static_cast<uint8_t>(channel / sum.alpha + 0.5) : 0);
      pixels.push_back(static_cast<uint8_t>(alpha * 255 + 0.5));
    }
  return pixels;
}

void PutBig32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(value >> shift & 0xFF);
}

void Put16(std::vector<uint8_t>* out, unsigned value) {
  out->push_back(value & 0xFF);
  out->push_back(value >> 8 & 0xFF);
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void PutChunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  size_t start = png->size();
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), data.begin(), data.end());
  PutBig32(png, static_cast<uint32_t>(crc32(0, png->data() + start, static_cast<uInt>(png->size() - start))));
}

// PNG's Paeth predictor (PNG specification, 9.4).
uint8_t Paeth(int left, int up, int upLeft) {
  int p = left + up - upLeft, pa = abs(p - left), pb = abs(p - up), pc = abs(p - upLeft);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft);
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& data) {
  uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()), 9);
  packed.resize(packedSize);
  return packed;
}

// Every row with one filter, as PNG's filter types number them (0 none .. 4 Paeth).
std::vector<uint8_t> FilteredRows(const std::vector<uint8_t>& pixels, int size, uint8_t filter) {
  const int rowBytes = size * 4;
  std::vector<uint8_t> rows, zeroRow(rowBytes, 0);
  for (int row = 0; row < size; ++row) {
    const uint8_t* line = &pixels[row * rowBytes];
    const uint8_t* above = row > 0 ? &pixels[(row - 1) * rowBytes] : zeroRow.data();
    rows.push_back(filter);
    for (int i = 0; i < rowBytes; ++i) {
      int left = i >= 4 ? line[i - 4] : 0, up = above[i], upLeft = i >= 4 ? above[i - 4] : 0;
      int predicted = filter == 0 ? 0 : filter == 1 ? left : filter == 2 ? up : filter == 3 ? (left + up) / 2
                                                                                            : Paeth(left, up, upLeft);
      rows.push_back(static_cast<uint8_t>(line[i] - predicted));
    }
  }
  return rows;
}

// The image's rows compressed with whichever of the five filters, used for every row,
// packs smallest. The drawing's flat colours pack best unfiltered (1,623 bytes for the four
// sizes against 2,201 with the usual per-row guess of the smallest signed sum), but the
// choice is measured, so a changed drawing keeps the best.
std::vector<uint8_t> SmallestImageData(const std::vector<uint8_t>& pixels, int size) {
  std::vector<uint8_t> best;
  for (uint8_t filter = 0; filter < 5; ++filter) {
    std::vector<uint8_t> packed = Deflated(FilteredRows(pixels, size, filter));
    if (best.empty() || packed.size() < best.size()) best = packed;
  }
  return best;
}

std::vector<uint8_t> Png(int size, const std::vector<uint8_t>& imageData) {
  std::vector<uint8_t> header;
  PutBig32(&header, size);
  PutBig32(&header, size);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, no interlace
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(&png, "IHDR", header);
  PutChunk(&png, "IDAT", imageData);
  PutChunk(&png, "IEND", {});
  return png;
}

// One image as an RGBA PNG.
std::vector<uint8_t> IconImage(int size) { return Png(size, SmallestImageData(Draw(size), size)); }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: icon_maker OUT.ico\n");
    return 2;
  }
  const int sizes[] = {48, 32, 16};
  std::vector<std::vector<uint8_t>> images;
  for (int size : sizes) images.push_back(IconImage(size));
  std::vector<uint8_t> file;
  Put16(&file, 0);
  Put16(&file, 1);  // an icon
  Put16(&file, static_cast<unsigned>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    file.push_back(static_cast<uint8_t>(sizes[i]));
    file.push_back(static_cast<uint8_t>(sizes[i]));
    file.push_back(0);  // colours: 0 for more than 256
    file.push_back(0);
    Put16(&file, 1);   // planes
    Put16(&file, 32);  // bits per pixel: RGBA
    Put32(&file, static_cast<uint32_t>(images[i].size()));
    Put32(&file, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::vector<uint8_t>& image : images) file.insert(file.end(), image.begin(), image.end());
  FILE* out = fopen(argv[1], "wb");
  if (!out || fwrite(file.data(), 1, file.size(), out) != file.size() || fclose(out) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
