// Programs, icons and tool runs for the branding tests.
#include "unit/pe_fixture.h"

#include <stdio.h>
#include <zlib.h>

#include "format/le_fields.h"
#include "unit/test_files.h"

// Both read the program file whose path the build supplies as a macro.
std::vector<uint8_t> FixtureProgram() { return ReadBytes(TARVEX_BRANDING_FIXTURE); }
std::vector<uint8_t> BareFixtureProgram() { return ReadBytes(TARVEX_BRANDING_FIXTURE_BARE); }

namespace {
void Put32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Big-endian, as PNG lengths, sizes and CRCs are stored.
void PutBig32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length counts only the data, but the CRC covers the four type bytes plus the data, which is
// why both are joined in typed first.
void PngChunk(const char* type, const std::vector<uint8_t>& data, std::vector<uint8_t>* png) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png->insert(png->end(), typed.begin(), typed.end());
  PutBig32(png, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}
}  // namespace

IconImage BitmapIcon(uint8_t size, uint16_t bits, uint8_t seed) {
  IconImage image;
  image.width = image.height = size;
  image.planes = 1;
  image.bitCount = bits;
  // A size of 0 stands for 256, as in an .ico directory byte.
  const size_t side = size ? size : 256;
  // Rows are padded to 4 bytes; for side 16 at 4 bits, an XOR row is (64+31)/32*4 = 8 bytes and an
  // AND row (16+31)/32*4 = 4 bytes.
  const size_t xorRow = (side * bits + 31) / 32 * 4, andRow = (side + 31) / 32 * 4;
  const size_t palette = bits <= 8 ? (size_t{1} << bits) * 4 : 0;
  std::vector<uint8_t>& d = image.data;
  Put32(&d, 40);
  Put32(&d, static_cast<uint32_t>(side));
  // The header's height is twice the side because the XOR pixels and the AND mask are stacked in
  // one bitmap.
  Put32(&d, static_cast<uint32_t>(2 * side));
  d.push_back(1), d.push_back(0), d.push_back(static_cast<uint8_t>(bits)), d.push_back(0);
  Put32(&d, 0);
  // The image size field; for side 16 at 4 bits it is (8+4)*16 = 192.
  Put32(&d, static_cast<uint32_t>((xorRow + andRow) * side));
  for (int i = 0; i < 4; ++i) Put32(&d, 0);
  // The palette and XOR pixels follow the byte pattern i*13+seed, so images with different seeds
  // differ; the AND mask stays all zeros.
  for (size_t i = 0; i < palette + xorRow * side; ++i) d.push_back(static_cast<uint8_t>(i * 13 + seed));
  d.resize(d.size() + andRow * side, 0);
  return image;
}

IconImage PngIcon(int size, uint8_t seed) {
  IconImage image;
  image.width = image.height = static_cast<uint8_t>(size == 256 ? 0 : size);
  image.planes = 1;
  image.bitCount = 32;
  std::vector<uint8_t> header;
  PutBig32(&header, static_cast<uint32_t>(size));
  PutBig32(&header, static_cast<uint32_t>(size));
  for (uint8_t b : {8, 6, 0, 0, 0}) header.push_back(b);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::vector<uint8_t> rows;
  for (int y = 0; y < size; ++y) {
    // Each scanline starts with filter type 0 (none).
    rows.push_back(0);
    for (int x = 0; x < 4 * size; ++x) rows.push_back(static_cast<uint8_t>(x ^ y ^ seed));
  }
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
  uLongf packedSize = packed.size();
  // compress writes a zlib-wrapped stream, the form an IDAT chunk carries.
  compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
  packed.resize(packedSize);
  image.data = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngChunk("IHDR", header, &image.data);
  PngChunk("IDAT", packed, &image.data);
  PngChunk("IEND", {}, &image.data);
  return image;
}

std::vector<uint8_t> IcoFile(const std::vector<IconImage>& images) {
  std::vector<uint8_t> file = {0, 0, 1, 0, static_cast<uint8_t>(images.size()), 0};
  // Image data starts after the 6-byte header and one 16-byte entry per image; with two images, 6
  // + 32 = 38.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconImage& image : images) {
    for (uint8_t b : {image.width, image.height, image.colorCount, uint8_t{0}}) file.push_back(b);
    file.push_back(static_cast<uint8_t>(image.planes)), file.push_back(0);
    file.push_back(static_cast<uint8_t>(image.bitCount)), file.push_back(0);
    Put32(&file, static_cast<uint32_t>(image.data.size()));
    Put32(&file, offset);
    offset += static_cast<uint32_t>(image.data.size());
  }
  for (const IconImage& image : images) file.insert(file.end(), image.data.begin(), image.data.end());
  return file;
}

std::string CommandOutput(const std::string& command, int* status) {
  std::string out;
  *status = -1;
  if (FILE* pipe = popen(("timeout 60 " + command).c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    *status = pclose(pipe);
  }
  return out;
}

uint32_t PeField(const std::vector<uint8_t>& file, size_t fromOptionalHeader) {
  // The value at offset 60 locates the PE signature; adding 24 skips the 4-byte signature and the
  // 20-byte COFF header, so the offset is counted from the optional header.
  return Read32(&file[Read32(&file[60]) + 24 + fromOptionalHeader]);
}
