// Draws the stub's icon and writes it as an .ico file: a blue box with a yellow arrow
// going into it, at 16, 32 and 48 pixels. The picture is a few shapes in a unit square,
// sampled at each size and outlined in black, in the standard 16 colours, so the three
// images stay alike. Each image is stored PNG-compressed, which Windows reads since Vista:
// the three take about 700 bytes instead of 2.7 KB as bitmaps, in a stub counted in bytes.
// Usage: icon_maker OUT.ico
#include <stdint.h>
#include <stdio.h>
#include <zlib.h>

#include <vector>

namespace {
// Indexes into the standard 16-colour palette below.
enum Colour : uint8_t { kBlack = 0, kOlive = 3, kNavy = 4, kYellow = 11, kBlue = 12, kWhite = 15, kClear = 255 };

const uint8_t kPalette[16][3] = {  // red, green, blue
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The colour of the picture at (x, y) in the unit square, y downwards.
uint8_t ShapeAt(double x, double y) {
  // The arrow: a shaft from the top and a head pointing down into the box.
  bool shaft = x >= 0.40 && x < 0.60 && y >= 0.04 && y < 0.40;
  double half = (0.66 - y) * 0.95;  // the head narrows to its point at y = 0.66
  bool head = y >= 0.38 && y < 0.66 && x >= 0.5 - half && x < 0.5 + half;
  if (shaft || head) return x < 0.5 ? kYellow : kOlive;
  // The box: an open lid band and a front face with a light edge.
  if (x >= 0.08 && x < 0.92 && y >= 0.46 && y < 0.56) return kNavy;
  if (x >= 0.12 && x < 0.88 && y >= 0.56 && y < 0.94) return y < 0.62 ? kWhite : (x < 0.5 ? kBlue : kNavy);
  return kClear;
}

std::vector<uint8_t> Draw(int size) {
  std::vector<uint8_t> pixels(size * size);
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column)
      pixels[row * size + column] = ShapeAt((column + 0.5) / size, (row + 0.5) / size);
  // A black outline: every clear pixel next to a drawn one.
  std::vector<uint8_t> outlined = pixels;
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column) {
      if (pixels[row * size + column] != kClear) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int r = row + dy, c = column + dx;
          if ((dx == 0) != (dy == 0) && r >= 0 && r < size && c >= 0 && c < size && pixels[r * size + c] != kClear)
            outlined[row * size + column] = kBlack;
        }
    }
  return outlined;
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

// The colours the picture uses, in the order of the PNG palette after its clear index 0.
const uint8_t kUsedColours[] = {kBlack, kOlive, kNavy, kYellow, kBlue, kWhite};

uint8_t PngIndex(uint8_t colour) {
  for (uint8_t i = 0; i < sizeof kUsedColours; ++i)
    if (kUsedColours[i] == colour) return i + 1;
  return 0;
}

// One image as a PNG of 4-bit palette indexes; a transparency chunk makes index 0 clear.
std::vector<uint8_t> IconImage(int size) {
  std::vector<uint8_t> pixels = Draw(size);
  std::vector<uint8_t> header, palette, transparency(1, 0), rows;
  PutBig32(&header, size);
  PutBig32(&header, size);
  header.insert(header.end(), {4, 3, 0, 0, 0});  // depth 4, palette colour, no interlace
  palette.insert(palette.end(), {0, 0, 0});
  for (uint8_t colour : kUsedColours) palette.insert(palette.end(), kPalette[colour], kPalette[colour] + 3);
  int rowBytes = (size + 1) / 2;
  for (int row = 0; row < size; ++row) {
    rows.push_back(0);  // no filter
    std::vector<uint8_t> line(rowBytes, 0);
    for (int column = 0; column < size; ++column) {
      uint8_t index = PngIndex(pixels[row * size + column]);
      line[column / 2] |= column % 2 ? index : index << 4;
    }
    rows.insert(rows.end(), line.begin(), line.end());
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9);
  packed.resize(packedSize);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(&png, "IHDR", header);
  PutChunk(&png, "PLTE", palette);
  PutChunk(&png, "tRNS", transparency);
  PutChunk(&png, "IDAT", packed);
  PutChunk(&png, "IEND", {});
  return png;
}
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
  Put16(&file, 3);
  uint32_t offset = 6 + 16 * 3;
  for (size_t i = 0; i < images.size(); ++i) {
    file.push_back(static_cast<uint8_t>(sizes[i]));
    file.push_back(static_cast<uint8_t>(sizes[i]));
    file.push_back(0);  // colours: 0 for more than 256 or, as here, a PNG image
    file.push_back(0);
    Put16(&file, 1);   // planes
    Put16(&file, 32);  // bits per pixel as shown: PNG images count as true colour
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
