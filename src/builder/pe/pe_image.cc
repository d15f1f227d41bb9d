// Reading the PE headers and laying the sections from the resources on out again.
#include "builder/pe/pe_image.h"

#include <string.h>

#include <algorithm>

#include "format/le_fields.h"
#include "image/self_check.h"

namespace {
const size_t kFileHeaderLength = 20;
const size_t kSectionHeaderLength = 40;
const uint16_t kPe32Magic = 0x10B;

// Optional-header fields of PE32, by their offset in it (Microsoft PE/COFF).
const size_t kSizeOfInitializedData = 8;
const size_t kSectionAlignmentField = 32;
const size_t kFileAlignmentField = 36;
const size_t kSizeOfImage = 56;
const size_t kSizeOfHeadersField = 60;
const size_t kCheckSum = 64;
const size_t kNumberOfRvaAndSizes = 92;
const size_t kDataDirectories = 96;

const uint32_t kInitializedReadOnlyData = 0x40000040;

bool Fits(size_t size, size_t at, size_t length) { return at <= size && size - at >= length; }

uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

bool Refuse(const std::string& reason, std::string* error) {
  *error = reason;
  return false;
}

bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

PeSection ReadSection(const uint8_t* p) {
  PeSection section;
  section.name.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 8));
  section.virtualSize = Read32(p + 8);
  section.virtualAddress = Read32(p + 12);
  section.rawSize = Read32(p + 16);
  section.rawOffset = Read32(p + 20);
  section.characteristics = Read32(p + 36);
  return section;
}

void WriteSection(uint8_t* p, const PeSection& section) {
  memset(p, 0, kSectionHeaderLength);
  memcpy(p, section.name.data(), section.name.size() < 8 ? section.name.size() : 8);
  Write32(p + 8, section.virtualSize);
  Write32(p + 12, section.virtualAddress);
  Write32(p + 16, section.rawSize);
  Write32(p + 20, section.rawOffset);
  Write32(p + 36, section.characteristics);
}

// The end of a section in the address space: its virtual size, or its raw size where a
// linker left the virtual size 0.
uint32_t VirtualEnd(const PeSection& section) {
  return section.virtualAddress + (section.virtualSize ? section.virtualSize : section.rawSize);
}

bool CheckSections(const std::vector<uint8_t>& file, const PeImage& image, std::string* error) {
  uint32_t lastAddress = AlignUp(image.sizeOfHeaders, image.sectionAlignment), lastRawEnd = image.sizeOfHeaders;
  for (const PeSection& s : image.sections) {
    if (s.virtualAddress < lastAddress || s.virtualAddress % image.sectionAlignment != 0)
      return Refuse("section " + s.name + " is out of order or misaligned in memory", error);
    if (s.rawSize != 0 && (s.rawOffset < lastRawEnd || !Fits(file.size(), s.rawOffset, s.rawSize)))
      return Refuse("section " + s.name + " lies outside the file or overlaps another", error);
    lastAddress = AlignUp(VirtualEnd(s), image.sectionAlignment);
    if (s.rawSize != 0) lastRawEnd = s.rawOffset + s.rawSize;
  }
  return true;
}
}  // namespace

bool ReadPeImage(const std::vector<uint8_t>& file, PeImage* image, std::string* error) {
  *image = PeImage();
  if (!Fits(file.size(), 0, kNewHeaderOffsetField + 4) || file[0] != 'M' || file[1] != 'Z')
    return Refuse("not a Windows program (no MZ header)", error);
  const size_t signature = Read32(&file[kNewHeaderOffsetField]);
  if (!Fits(file.size(), signature, 4 + kFileHeaderLength) || Read32(&file[signature]) != 0x00004550)
    return Refuse("not a Windows program (no PE signature)", error);
  const uint8_t* fileHeader = &file[signature + 4];
  const size_t sectionCount = Read16(fileHeader + 2);
  const size_t optionalLength = Read16(fileHeader + 16);
  image->optionalHeader = signature + 4 + kFileHeaderLength;
  if (optionalLength < kDataDirectories || !Fits(file.size(), image->optionalHeader, optionalLength) ||
      Read16(&file[image->optionalHeader]) != kPe32Magic)
    return Refuse("not a 32-bit Windows program (no PE32 optional header)", error);
  const uint8_t* optional = &file[image->optionalHeader];
  image->sectionAlignment = Read32(optional + kSectionAlignmentField);
  image->fileAlignment = Read32(optional + kFileAlignmentField);
  image->sizeOfHeaders = Read32(optional + kSizeOfHeadersField);
  image->directoryCount = Read32(optional + kNumberOfRvaAndSizes);
  if (!IsPowerOfTwo(image->fileAlignment) || !IsPowerOfTwo(image->sectionAlignment) ||
      image->fileAlignment > image->sectionAlignment)
    return Refuse("the PE headers give impossible alignments", error);
  if (image->directoryCount > (optionalLength - kDataDirectories) / 8)
    return Refuse("the PE headers list more data directories than they hold", error);
  if (image->sizeOfHeaders > file.size()) return Refuse("the PE headers run past the end of the file", error);
  image->sectionTable = image->optionalHeader + optionalLength;
  if (!Fits(file.size(), image->sectionTable, sectionCount * kSectionHeaderLength) ||
      image->sectionTable + sectionCount * kSectionHeaderLength > image->sizeOfHeaders)
    return Refuse("the section table lies outside the PE headers", error);
  for (size_t i = 0; i < sectionCount; ++i)
    image->sections.push_back(ReadSection(&file[image->sectionTable + i * kSectionHeaderLength]));
  if (!CheckSections(file, *image, error)) return false;
  const uint32_t resources = ReadDataDirectory(file, *image, kResourceDirectory).rva;
  if (resources != 0 && FindResourceSection(file, *image) < 0)
    return Refuse("the resource directory does not begin a section", error);
  return true;
}

DataDirectory ReadDataDirectory(const std::vector<uint8_t>& file, const PeImage& image, int index) {
  DataDirectory directory;
  if (static_cast<uint32_t>(index) >= image.directoryCount) return directory;
  const uint8_t* entry = &file[image.optionalHeader + kDataDirectories + 8 * index];
  directory.rva = Read32(entry);
  directory.size = Read32(entry + 4);
  return directory;
}

int FindResourceSection(const std::vector<uint8_t>& file, const PeImage& image) {
  const DataDirectory resources = ReadDataDirectory(file, image, kResourceDirectory);
  for (size_t i = 0; i < image.sections.size(); ++i) {
    const PeSection& s = image.sections[i];
    if (resources.rva != 0 ? s.virtualAddress == resources.rva : s.name == ".rsrc") return static_cast<int>(i);
  }
  return -1;
}

uint32_t ResourceSectionAddress(const std::vector<uint8_t>& file, const PeImage& image) {
  const int index = FindResourceSection(file, image);
  if (index >= 0) return image.sections[index].virtualAddress;
  if (image.sections.empty()) return AlignUp(image.sizeOfHeaders, image.sectionAlignment);
  const PeSection& last = image.sections.back();
  if (last.name == ".reloc") return last.virtualAddress;
  return AlignUp(VirtualEnd(last), image.sectionAlignment);
}

namespace {
// The section that moves with the resources: none, or a final .reloc. Anything else after
// the resources would hold addresses that moving it breaks.
bool FindMovingSection(const PeImage& image, int resourceIndex, int* moving, std::string* error) {
  const int count = static_cast<int>(image.sections.size());
  int first = resourceIndex + 1;
  if (resourceIndex < 0) first = count > 0 && image.sections.back().name == ".reloc" ? count - 1 : count;
  for (int i = first; i < count; ++i)
    if (image.sections[i].name != ".reloc" || i != count - 1)
      return Refuse("section " + image.sections[i].name + " follows the resources; only .reloc can be moved", error);
  *moving = first < count ? first : -1;
  return true;
}

// Where the raw data of the sections before `index` ends, aligned for the next section.
uint32_t RawEndBefore(const PeImage& image, int index) {
  uint32_t end = image.sizeOfHeaders;
  for (int i = 0; i < index; ++i)
    if (image.sections[i].rawSize != 0) end = image.sections[i].rawOffset + image.sections[i].rawSize;
  return AlignUp(end, image.fileAlignment);
}

// Refuses what cannot be laid out again: bytes after the last section (a signature or
// debug data, which would point to the wrong place), or no room for a new section header.
bool CheckRewritable(const std::vector<uint8_t>& file, const PeImage& image, int resourceIndex, std::string* error) {
  const int count = static_cast<int>(image.sections.size());
  if (ReadDataDirectory(file, image, kCertificateDirectory).size != 0)
    return Refuse("the program is signed; brand the unsigned program and sign the result", error);
  if (file.size() > RawEndBefore(image, count)) return Refuse("the program has data after its last section", error);
  if (image.directoryCount <= kRelocationDirectory)
    return Refuse("the PE headers lack the resource and relocation directories", error);
  if (resourceIndex >= 0) return true;
  size_t firstRaw = image.sizeOfHeaders;
  for (const PeSection& s : image.sections)
    if (s.rawSize != 0 && s.rawOffset < firstRaw) firstRaw = s.rawOffset;
  if (image.sectionTable + (count + 1) * kSectionHeaderLength > firstRaw)
    return Refuse("the PE headers have no room for a resource section header", error);
  return true;
}

std::vector<uint8_t> Padded(const uint8_t* bytes, size_t length, uint32_t alignment) {
  std::vector<uint8_t> out(bytes, bytes + length);
  out.resize(AlignUp(static_cast<uint32_t>(length), alignment), 0);
  return out;
}
}  // namespace

bool ReplaceResourceSection(std::vector<uint8_t>* file, const std::vector<uint8_t>& resources, std::string* error) {
  PeImage image;
  if (!ReadPeImage(*file, &image, error)) return false;
  const int resourceIndex = FindResourceSection(*file, image);
  int movingIndex = -1;
  if (!FindMovingSection(image, resourceIndex, &movingIndex, error) ||
      !CheckRewritable(*file, image, resourceIndex, error))
    return false;
  const int slot = resourceIndex >= 0 ? resourceIndex : static_cast<int>(image.sections.size()) - (movingIndex >= 0);

  PeSection rsrc;
  rsrc.name = ".rsrc";
  rsrc.characteristics = kInitializedReadOnlyData;
  if (resourceIndex >= 0) rsrc = image.sections[resourceIndex];
  const uint32_t oldRawSize = resourceIndex >= 0 ? rsrc.rawSize : 0;
  rsrc.virtualAddress = ResourceSectionAddress(*file, image);
  rsrc.rawOffset = rsrc.rawSize != 0 && resourceIndex >= 0 ? rsrc.rawOffset : RawEndBefore(image, slot);
  rsrc.virtualSize = static_cast<uint32_t>(resources.size());
  rsrc.rawSize = AlignUp(rsrc.virtualSize, image.fileAlignment);

  // The sections before keep their bytes; a last one not padded to the file alignment is.
  std::vector<uint8_t> out(file->begin(), file->begin() + std::min<size_t>(rsrc.rawOffset, file->size()));
  out.resize(rsrc.rawOffset, 0);
  std::vector<uint8_t> body = Padded(resources.data(), resources.size(), image.fileAlignment);
  out.insert(out.end(), body.begin(), body.end());
  std::vector<PeSection> laidOut(image.sections.begin(), image.sections.begin() + slot);
  laidOut.push_back(rsrc);
  DataDirectory relocations = ReadDataDirectory(*file, image, kRelocationDirectory);
  if (movingIndex >= 0) {
    PeSection moved = image.sections[movingIndex];
    const uint32_t oldAddress = moved.virtualAddress;
    if (relocations.rva != 0 &&
        (relocations.rva < oldAddress || relocations.rva + relocations.size > VirtualEnd(moved)))
      return Refuse("the relocation directory lies outside .reloc", error);
    std::vector<uint8_t> raw;
    if (moved.rawSize != 0) raw = Padded(file->data() + moved.rawOffset, moved.rawSize, image.fileAlignment);
    moved.virtualAddress = AlignUp(VirtualEnd(rsrc), image.sectionAlignment);
    moved.rawOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), raw.begin(), raw.end());
    if (relocations.rva != 0) relocations.rva += moved.virtualAddress - oldAddress;
    laidOut.push_back(moved);
  }

  uint8_t* optional = &out[image.optionalHeader];
  for (size_t i = slot; i < laidOut.size(); ++i)
    WriteSection(&out[image.sectionTable + i * kSectionHeaderLength], laidOut[i]);
  Write16(&out[image.optionalHeader - kFileHeaderLength + 2], static_cast<uint16_t>(laidOut.size()));
  Write32(optional + kSizeOfImage, AlignUp(VirtualEnd(laidOut.back()), image.sectionAlignment));
  Write32(optional + kSizeOfInitializedData, Read32(optional + kSizeOfInitializedData) - oldRawSize + rsrc.rawSize);
  Write32(optional + kDataDirectories + 8 * kResourceDirectory, rsrc.virtualAddress);
  Write32(optional + kDataDirectories + 8 * kResourceDirectory + 4, rsrc.virtualSize);
  Write32(optional + kDataDirectories + 8 * kRelocationDirectory, relocations.rva);
  Write32(optional + kDataDirectories + 8 * kRelocationDirectory + 4, relocations.size);
  Write32(optional + kCheckSum, 0);
  file->swap(out);
  return true;
}
