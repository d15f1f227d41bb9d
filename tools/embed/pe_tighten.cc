// Finishes the stub's PE layout after the link: see pe_tighten.h. Every field read is
// checked against the file's length first; a layout this code does not expect is an error,
// never a guess.
#include "pe_tighten.h"

#include "format/le_fields.h"

namespace {
// The DOS header's last field, at 0x3C, holds the file offset of the PE signature.
constexpr size_t kDosHeaderSize = 0x40;
// Section headers are read at 12 for the memory address, 16 for the file data size and 20 for the
// file offset.
constexpr size_t kSectionEntrySize = 40;
// Descriptors hold the name's address at 12 and the address table's at 16.
constexpr size_t kDescriptorSize = 20;
constexpr int kImportDirectory = 1;
constexpr int kImportAddressDirectory = 12;

struct PeLayout {
  size_t pe = 0;             // file offset of the "PE\0\0" signature
  size_t optional = 0;       // file offset of the optional header
  size_t sections = 0;       // file offset of the section table
  unsigned sectionCount = 0;
};

// Needs the 24-byte signature and COFF header, the 96 bytes before a PE32 optional header's
// directories, and 16 directories of 8 bytes. Testing pe against the size first keeps the
// subtraction from wrapping.
bool ReadLayout(const std::vector<uint8_t>& image, PeLayout* layout, std::string* error) {
  if (image.size() < kDosHeaderSize) return *error = "the stub has no DOS header", false;
  layout->pe = Read32(&image[0x3C]);
  if (layout->pe > image.size() || image.size() - layout->pe < 24 + 96 + 8 * 16 ||
      Read32(&image[layout->pe]) != 0x00004550) {
    return *error = "the stub has no PE headers", false;
  }
  // The count lies 2 bytes into the COFF header and the optional header's length 16 bytes in; the
  // section table follows that length.
  layout->sectionCount = Read16(&image[layout->pe + 6]);
  layout->optional = layout->pe + 24;
  layout->sections = layout->optional + Read16(&image[layout->pe + 20]);
  if (layout->sections + layout->sectionCount * kSectionEntrySize > image.size()) {
    return *error = "the stub's section table passes its end", false;
  }
  return true;
}

size_t DirectoryField(const PeLayout& layout, int index) { return layout.optional + 96 + 8 * index; }

// File offset of an address in memory, or 0 when no section's file data holds it.
size_t FileOffsetOf(const std::vector<uint8_t>& image, const PeLayout& layout, uint32_t rva) {
  // Only file-backed bytes map. 0 can mean none because offset 0 is the DOS header. A section at
  // 0x2000 with data at 0x400 maps 0x2010 to 0x410.
  for (unsigned i = 0; i < layout.sectionCount; ++i) {
    const uint8_t* entry = &image[layout.sections + i * kSectionEntrySize];
    uint32_t address = Read32(entry + 12);
    uint32_t rawSize = Read32(entry + 16);
    uint32_t rawAt = Read32(entry + 20);
    if (rva >= address && rva - address < rawSize && rawAt + rawSize <= image.size()) return rawAt + (rva - address);
  }
  return 0;
}

// Subtracting avoids overflowing start + size: with start 0x3000 and size 0x40, 0x3040 is out.
bool InRange(uint32_t value, uint32_t start, uint32_t size) { return value >= start && value - start < size; }
}  // namespace

bool PointImportDirectory(std::vector<uint8_t>* image, std::string* error) {
  PeLayout layout;
  if (!ReadLayout(*image, &layout, error)) return false;
  uint32_t iatStart = Read32(&(*image)[DirectoryField(layout, kImportAddressDirectory)]);
  uint32_t iatSize = Read32(&(*image)[DirectoryField(layout, kImportAddressDirectory) + 4]);
  size_t iatAt = FileOffsetOf(*image, layout, iatStart);
  if (iatSize == 0 || iatAt == 0) return *error = "the stub has no import address table", false;

  // The first descriptor is the one whose address table starts the whole table; it lies
  // in the same section, and the record before it is not a descriptor of this table.
  size_t found = 0;
  unsigned candidates = 0;
  // Tries every 4-byte step back from the table's aligned offset to the file's start. A match
  // needs its address table at iatStart and a nonzero name.
  for (size_t at = iatAt & ~size_t(3); at >= kDescriptorSize && at + kDescriptorSize <= image->size();) {
    at -= 4;
    if (Read32(&(*image)[at + 16]) != iatStart || Read32(&(*image)[at + 12]) == 0) continue;
    // A record just before it that also points into the table makes this a later descriptor of the
    // same list.
    if (at >= kDescriptorSize && InRange(Read32(&(*image)[at - kDescriptorSize + 16]), iatStart, iatSize)) continue;
    found = at;
    ++candidates;
  }
  if (candidates != 1) return *error = "the stub's import descriptors cannot be told apart", false;

  size_t count = 0;
  // Stops at the terminator, recognised by a zero address table.
  for (size_t at = found;; at += kDescriptorSize, ++count) {
    if (at + kDescriptorSize > image->size()) return *error = "the stub's import descriptors pass its end", false;
    uint32_t thunks = Read32(&(*image)[at + 16]);
    if (thunks == 0) break;
    if (!InRange(thunks, iatStart, iatSize)) return *error = "an import descriptor points outside the table", false;
  }
  // Takes memory and file distances to be equal: with the table at 0x3000 and file offset 0x1200,
  // descriptors at 0x1180 give 0x2F80.
  uint32_t descriptorRva = iatStart - static_cast<uint32_t>(iatAt - found);
  Write32(&(*image)[DirectoryField(layout, kImportDirectory)], descriptorRva);
  // The size includes the terminator, so three descriptors give 80 bytes.
  Write32(&(*image)[DirectoryField(layout, kImportDirectory) + 4], static_cast<uint32_t>((count + 1) * kDescriptorSize));
  return true;
}

bool DropDosProgram(std::vector<uint8_t>* image, std::string* error) {
  PeLayout layout;
  if (!ReadLayout(*image, &layout, error)) return false;
  // Alignment and the headers' size lie 36 and 60 bytes into the optional header.
  uint32_t fileAlignment = Read32(&(*image)[layout.optional + 36]);
  uint32_t oldHeaders = Read32(&(*image)[layout.optional + 60]);
  size_t headersLength = layout.sections + layout.sectionCount * kSectionEntrySize - layout.pe;
  if (fileAlignment == 0 || oldHeaders > image->size()) return *error = "the stub's headers are not understood", false;
  // 0x40 + 0x1A8 with alignment 0x200 rounds up to 0x200.
  uint32_t newHeaders = static_cast<uint32_t>((kDosHeaderSize + headersLength + fileAlignment - 1) / fileAlignment *
                                              fileAlignment);
  if (newHeaders >= oldHeaders) return true;
  for (unsigned i = 0; i < layout.sectionCount; ++i) {
    uint32_t rawAt = Read32(&(*image)[layout.sections + i * kSectionEntrySize + 20]);
    if (rawAt != 0 && rawAt < oldHeaders) return *error = "a section's data lies inside the headers", false;
  }

  uint32_t shift = oldHeaders - newHeaders;
  // The new file is the DOS header with its PE offset set to 0x40, then the headers from the
  // signature to the table's end, zero padding up to newHeaders, then everything from the old
  // headers' end.
  std::vector<uint8_t> tight(image->begin(), image->begin() + kDosHeaderSize);
  Write32(&tight[0x3C], kDosHeaderSize);
  tight.insert(tight.end(), image->begin() + layout.pe, image->begin() + layout.pe + headersLength);
  tight.resize(newHeaders, 0);
  tight.insert(tight.end(), image->begin() + oldHeaders, image->end());

  size_t sections = kDosHeaderSize + (layout.sections - layout.pe);
  for (unsigned i = 0; i < layout.sectionCount; ++i) {
    uint8_t* rawAt = &tight[sections + i * kSectionEntrySize + 20];
    // Offsets of 0 mean no file data and stay as they are. The others drop by shift; for example,
    // 0x400 becomes 0x200 when the headers shrink from 0x400 to 0x200.
    if (Read32(rawAt) != 0) Write32(rawAt, Read32(rawAt) - shift);
  }
  // The optional header now starts at 0x40 + 24, so this is its headers-size field.
  Write32(&tight[kDosHeaderSize + 24 + 60], newHeaders);
  image->swap(tight);
  return true;
}
