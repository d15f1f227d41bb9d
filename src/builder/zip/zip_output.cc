// The clean archive writer shared by the folder zipper and the rewriter, and the one
// writer of central directories: the self-extractor builder moves an archive through it.
#include "builder/zip/zip_output.h"

#include <algorithm>

#include "format/le_fields.h"
#include "format/zip_format.h"

namespace {
const uint32_t kZip64Mark = 0xFFFFFFFF;
const uint16_t kZip64CountMark = 0xFFFF;
// The version that knows Zip64: records with Zip64 fields need it to be read.
const uint16_t kZip64Version = 45;

void Put16(std::vector<uint8_t>* out, uint32_t value) {
  out->resize(out->size() + 2);
  Write16(out->data() + out->size() - 2, static_cast<uint16_t>(value));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  out->resize(out->size() + 4);
  Write32(out->data() + out->size() - 4, value);
}

void Put64(std::vector<uint8_t>* out, uint64_t value) {
  out->resize(out->size() + 8);
  Write64(out->data() + out->size() - 8, value);
}

void PutBytes(std::vector<uint8_t>* out, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The field's value, or the mark that sends a reader to the Zip64 block.
uint32_t FieldOrMark(uint64_t value) { return NeedsZip64(value) ? kZip64Mark : static_cast<uint32_t>(value); }

// The extra field with a Zip64 block of these values in front, or without one when
// there are none.
std::vector<uint8_t> WithZip64Block(const std::vector<uint8_t>& extra, const std::vector<uint64_t>& values) {
  std::vector<uint8_t> block;
  if (!values.empty()) {
    Put16(&block, kZip64ExtraId);
    Put16(&block, static_cast<uint32_t>(8 * values.size()));
    for (uint64_t value : values) Put64(&block, value);
  }
  std::vector<uint8_t> rest = ExtraWithoutBlock(extra, kZip64ExtraId);
  block.insert(block.end(), rest.begin(), rest.end());
  return block;
}

bool FieldsFit(const OutputEntry& entry, const std::vector<uint8_t>& extra, std::string* error) {
  if (entry.name.size() > 0xFFFF || extra.size() > 0xFFFF || entry.comment.size() > 0xFFFF) {
    *error = "entry \"" + entry.name + "\": a name, extra field or comment longer than 65535 bytes";
    return false;
  }
  return true;
}

// The fields local header and central record share, from the version needed on.
void PutCommonFields(std::vector<uint8_t>* out, const OutputEntry& entry, uint16_t versionNeeded,
                     uint32_t compressedField, uint32_t uncompressedField) {
  Put16(out, versionNeeded);
  Put16(out, entry.flags);
  Put16(out, entry.method);
  Put16(out, entry.time);
  Put16(out, entry.date);
  Put32(out, entry.crc);
  Put32(out, compressedField);
  Put32(out, uncompressedField);
  Put16(out, static_cast<uint32_t>(entry.name.size()));
}
}  // namespace

bool ZipDirectory::Add(const OutputEntry& entry, uint64_t compressedSize, uint64_t localHeaderOffset,
                       std::string* error) {
  // Format note: the Zip64 block holds the values whose fields are marked, in this order.
  std::vector<uint64_t> values;
  for (uint64_t value : {entry.uncompressedSize, compressedSize, localHeaderOffset})
    if (NeedsZip64(value)) values.push_back(value);
  const std::vector<uint8_t> extra = WithZip64Block(entry.centralExtra, values);
  if (!FieldsFit(entry, extra, error)) return false;
  const uint16_t versionNeeded = values.empty() ? entry.versionNeeded : std::max(entry.versionNeeded, kZip64Version);
  Put32(&records_, kCentralHeaderSignature);
  Put16(&records_, entry.versionMadeBy);
  PutCommonFields(&records_, entry, versionNeeded, FieldOrMark(compressedSize), FieldOrMark(entry.uncompressedSize));
  Put16(&records_, static_cast<uint32_t>(extra.size()));
  Put16(&records_, static_cast<uint32_t>(entry.comment.size()));
  Put16(&records_, 0);  // disk number
  Put16(&records_, entry.internalAttributes);
  Put32(&records_, entry.externalAttributes);
  Put32(&records_, FieldOrMark(localHeaderOffset));
  PutBytes(&records_, entry.name.data(), entry.name.size());
  PutBytes(&records_, extra.data(), extra.size());
  PutBytes(&records_, entry.comment.data(), entry.comment.size());
  ++count_;
  return true;
}

bool ZipDirectory::Finish(const std::string& comment, uint64_t at, std::vector<uint8_t>* out,
                          uint64_t* endRecordOffset, std::string* error) {
  if (comment.size() > 0xFFFF) {
    *error = "the archive comment is longer than 65535 bytes";
    return false;
  }
  const uint64_t centralOffset = at, centralSize = records_.size();
  PutBytes(out, records_.data(), records_.size());
  const bool countNeeds = CountNeedsZip64(count_);
  uint64_t endRecord = centralOffset + centralSize;
  if (countNeeds || NeedsZip64(centralSize) || NeedsZip64(centralOffset)) {
    const uint64_t zip64End = endRecord;
    endRecord += kZip64EndRecordSize + kZip64LocatorSize;
    Put32(out, kZip64EndRecordSignature);
    Put64(out, kZip64EndRecordSize - 12);  // the record's length after this field
    Put16(out, kZip64Version);             // made by
    Put16(out, kZip64Version);             // needed
    Put32(out, 0);                         // this disk
    Put32(out, 0);                         // the directory's disk
    Put64(out, count_);                    // entries on this disk
    Put64(out, count_);                    // entries in all
    Put64(out, centralSize);
    Put64(out, centralOffset);
    Put32(out, kZip64LocatorSignature);
    Put32(out, 0);  // the Zip64 end record's disk
    Put64(out, zip64End);
    Put32(out, 1);  // disks in all
  }
  *endRecordOffset = endRecord;
  const uint16_t countField = countNeeds ? kZip64CountMark : static_cast<uint16_t>(count_);
  Put32(out, kEndRecordSignature);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, countField);
  Put16(out, countField);
  Put32(out, FieldOrMark(centralSize));
  Put32(out, FieldOrMark(centralOffset));
  Put16(out, static_cast<uint32_t>(comment.size()));
  PutBytes(out, comment.data(), comment.size());
  records_.clear();
  count_ = 0;
  return true;
}

bool ZipOutput::Add(const OutputEntry& entry, const uint8_t* data, size_t size, std::string* error) {
  // A local header whose sizes need Zip64 marks both and holds both in its block.
  const bool zip64 = NeedsZip64(size) || NeedsZip64(entry.uncompressedSize);
  const std::vector<uint8_t> extra =
      WithZip64Block(entry.localExtra, zip64 ? std::vector<uint64_t>{entry.uncompressedSize, size}
                                             : std::vector<uint64_t>());
  if (!FieldsFit(entry, extra, error)) return false;
  const uint64_t offset = zip_.size();
  if (!directory_.Add(entry, size, offset, error)) return false;

  const bool descriptor = entry.flags & kFlagDescriptor;
  Put32(&zip_, kLocalHeaderSignature);
  PutCommonFields(&zip_, entry, zip64 ? std::max(entry.versionNeeded, kZip64Version) : entry.versionNeeded,
                  zip64 ? kZip64Mark : static_cast<uint32_t>(size),
                  zip64 ? kZip64Mark : static_cast<uint32_t>(entry.uncompressedSize));
  Put16(&zip_, static_cast<uint32_t>(extra.size()));
  PutBytes(&zip_, entry.name.data(), entry.name.size());
  PutBytes(&zip_, extra.data(), extra.size());
  PutBytes(&zip_, data, size);
  if (descriptor) {
    // Format note: after a local header with Zip64 sizes, the descriptor's are 8 bytes.
    Put32(&zip_, kDescriptorSignature);
    Put32(&zip_, entry.crc);
    if (zip64) {
      Put64(&zip_, size);
      Put64(&zip_, entry.uncompressedSize);
    } else {
      Put32(&zip_, static_cast<uint32_t>(size));
      Put32(&zip_, static_cast<uint32_t>(entry.uncompressedSize));
    }
  }
  return true;
}

bool ZipOutput::Finish(const std::string& comment, std::vector<uint8_t>* zip, std::string* error) {
  uint64_t endRecord;
  if (!directory_.Finish(comment, zip_.size(), &zip_, &endRecord, error)) return false;
  zip->swap(zip_);
  zip_.clear();
  return true;
}

bool AppendMovedArchive(const std::vector<uint8_t>& zip, const ZipArchive& archive, std::vector<uint8_t>* file,
                        uint64_t* endRecordOffset, std::string* error) {
  const uint64_t start = file->size();
  // Room for the archive and what the moved directory may add: a Zip64 block per record,
  // the Zip64 end record and its locator. A large archive is not copied on the way.
  const uint64_t zip64Bytes = 28 * archive.entries.size() + kZip64EndRecordSize + kZip64LocatorSize;
  file->reserve(static_cast<size_t>(start + zip.size() + zip64Bytes));
  file->insert(file->end(), zip.begin(), zip.begin() + static_cast<long>(archive.centralOffset));
  ZipDirectory directory;
  for (const ZipEntry& entry : archive.entries) {
    OutputEntry record;
    record.name = entry.name;
    record.versionMadeBy = entry.versionMadeBy;
    record.versionNeeded = entry.versionNeeded;
    record.flags = entry.flags;
    record.method = entry.method;
    record.time = entry.time;
    record.date = entry.date;
    record.crc = entry.crc;
    record.uncompressedSize = entry.uncompressedSize;
    record.internalAttributes = entry.internalAttributes;
    record.externalAttributes = entry.externalAttributes;
    record.centralExtra = entry.centralExtra;
    record.comment = entry.comment;
    if (!directory.Add(record, entry.compressedSize, start + entry.localHeaderOffset, error)) return false;
  }
  return directory.Finish(archive.comment, file->size(), file, endRecordOffset, error);
}
