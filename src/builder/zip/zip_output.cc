// The clean archive writer shared by the folder zipper and the rewriter. Offsets count
// from the archive's first byte; the self-extractor builder moves them later.
#include "builder/zip/zip_output.h"

#include "format/le_fields.h"
#include "format/zip_format.h"

namespace {
// Everything has to stay below the Zip64 markers 0xFFFFFFFF and 0xFFFF.
const uint64_t kLargestArchive = 0xFFFFFFFE;
const uint32_t kMostEntries = 0xFFFE;

void Put16(std::vector<uint8_t>* out, uint32_t value) {
  out->resize(out->size() + 2);
  Write16(out->data() + out->size() - 2, static_cast<uint16_t>(value));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  out->resize(out->size() + 4);
  Write32(out->data() + out->size() - 4, value);
}

void PutBytes(std::vector<uint8_t>* out, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The fields local header and central record share, from the version needed on.
void PutCommonFields(std::vector<uint8_t>* out, const OutputEntry& entry, uint32_t compressedSize) {
  Put16(out, entry.versionNeeded);
  Put16(out, entry.flags);
  Put16(out, entry.method);
  Put16(out, entry.time);
  Put16(out, entry.date);
  Put32(out, entry.crc);
  Put32(out, compressedSize);
  Put32(out, entry.uncompressedSize);
  Put16(out, static_cast<uint32_t>(entry.name.size()));
}
}  // namespace

bool ZipOutput::Add(const OutputEntry& entry, const uint8_t* data, size_t size, std::string* error) {
  const bool descriptor = entry.flags & kFlagDescriptor;
  uint64_t localSize = kLocalHeaderSize + entry.name.size() + entry.localExtra.size() + size +
                       (descriptor ? kDescriptorSize : 0);
  uint64_t centralSize = kCentralHeaderSize + entry.name.size() + entry.centralExtra.size() + entry.comment.size();
  if (entries_ >= kMostEntries ||
      zip_.size() + localSize + central_.size() + centralSize + kEndRecordSize > kLargestArchive) {
    *error = "entry \"" + entry.name + "\": the archive would grow past 4 GiB or 65534 entries (no Zip64)";
    return false;
  }
  if (entry.name.size() > 0xFFFF || entry.localExtra.size() > 0xFFFF || entry.centralExtra.size() > 0xFFFF ||
      entry.comment.size() > 0xFFFF) {
    *error = "entry \"" + entry.name + "\": a name, extra field or comment longer than 65535 bytes";
    return false;
  }
  const uint32_t offset = static_cast<uint32_t>(zip_.size());
  const uint32_t compressedSize = static_cast<uint32_t>(size);

  Put32(&zip_, kLocalHeaderSignature);
  PutCommonFields(&zip_, entry, compressedSize);
  Put16(&zip_, static_cast<uint32_t>(entry.localExtra.size()));
  PutBytes(&zip_, entry.name.data(), entry.name.size());
  PutBytes(&zip_, entry.localExtra.data(), entry.localExtra.size());
  PutBytes(&zip_, data, size);
  if (descriptor) {
    Put32(&zip_, kDescriptorSignature);
    Put32(&zip_, entry.crc);
    Put32(&zip_, compressedSize);
    Put32(&zip_, entry.uncompressedSize);
  }

  Put32(&central_, kCentralHeaderSignature);
  Put16(&central_, entry.versionMadeBy);
  PutCommonFields(&central_, entry, compressedSize);
  Put16(&central_, static_cast<uint32_t>(entry.centralExtra.size()));
  Put16(&central_, static_cast<uint32_t>(entry.comment.size()));
  Put16(&central_, 0);  // disk number
  Put16(&central_, entry.internalAttributes);
  Put32(&central_, entry.externalAttributes);
  Put32(&central_, offset);
  PutBytes(&central_, entry.name.data(), entry.name.size());
  PutBytes(&central_, entry.centralExtra.data(), entry.centralExtra.size());
  PutBytes(&central_, entry.comment.data(), entry.comment.size());
  ++entries_;
  return true;
}

bool ZipOutput::Finish(const std::string& comment, std::vector<uint8_t>* zip, std::string* error) {
  if (comment.size() > 0xFFFF || zip_.size() + central_.size() + kEndRecordSize + comment.size() > kLargestArchive) {
    *error = "the archive comment does not fit";
    return false;
  }
  const uint32_t centralOffset = static_cast<uint32_t>(zip_.size());
  PutBytes(&zip_, central_.data(), central_.size());
  Put32(&zip_, kEndRecordSignature);
  Put16(&zip_, 0);
  Put16(&zip_, 0);
  Put16(&zip_, entries_);
  Put16(&zip_, entries_);
  Put32(&zip_, static_cast<uint32_t>(central_.size()));
  Put32(&zip_, centralOffset);
  Put16(&zip_, static_cast<uint32_t>(comment.size()));
  PutBytes(&zip_, comment.data(), comment.size());
  zip->swap(zip_);
  zip_.clear();
  central_.clear();
  entries_ = 0;
  return true;
}
