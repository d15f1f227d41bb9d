// AES extra blocks. A damaged block is refused with what is wrong, so that the stub's
// own checks of it are never the first to find it.
#include "builder/zip/aes_fields.h"

#include "builder/zip/method_decode.h"
#include "extract/aes_stream.h"
#include "format/le_fields.h"

namespace {
// The prefix that names the entry in each message below.
std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }
}  // namespace

bool ReadAesBlock(const std::vector<uint8_t>& extra, AesFields* fields) {
  // Each block is a 2-byte id and a 2-byte length, followed by that many data bytes. The walk
  // stops when fewer than 4 bytes remain.
  for (size_t at = 0; at + 4 <= extra.size(); at += 4 + Read16(&extra[at + 2])) {
    if (Read16(&extra[at]) != kAesExtraId) continue;
    // The first block with the AES id decides the result: if it is the wrong size or runs past the
    // field, false is returned and no later block is tried.
    if (Read16(&extra[at + 2]) != kAesExtraSize || at + 4 + kAesExtraSize > extra.size()) return false;
    const uint8_t* block = &extra[at + 4];
    // The 7 data bytes are a 2-byte version, a 2-byte vendor, a 1-byte strength and the 2-byte
    // real method.
    fields->version = Read16(block);
    fields->vendor.assign(reinterpret_cast<const char*>(block + 2), 2);
    fields->strength = block[4];
    fields->method = Read16(block + 5);
    return true;
  }
  return false;
}

std::vector<uint8_t> AesBlock(const AesFields& fields) {
  std::vector<uint8_t> block(4 + kAesExtraSize);
  Write16(&block[0], kAesExtraId);
  Write16(&block[2], kAesExtraSize);
  Write16(&block[4], fields.version);
  // This mirrors ReadAesBlock's layout; a vendor shorter than two characters is padded with zero
  // bytes.
  block[6] = static_cast<uint8_t>(fields.vendor.size() > 0 ? fields.vendor[0] : 0);
  block[7] = static_cast<uint8_t>(fields.vendor.size() > 1 ? fields.vendor[1] : 0);
  block[8] = fields.strength;
  Write16(&block[9], fields.method);
  return block;
}

bool CheckAesFraming(const ZipEntry& entry, std::string* error) {
  AesFields fields;
  // The local header's block is read, because that is the header the stub meets as it walks the
  // archive.
  if (!ReadAesBlock(entry.localExtra, &fields)) {
    *error = Quoted(entry) + "method 99 (AES) without a 7-byte AES block (0x9901) in its local header";
    return false;
  }
  if (!(entry.localFlags & kFlagEncrypted)) {
    *error = Quoted(entry) + "method 99 (AES) but not flagged as encrypted";
    return false;
  }
  if ((fields.version != kAesVersionCrc && fields.version != kAesVersionNoCrc) || fields.vendor != "AE") {
    *error = Quoted(entry) + "AES block of unknown version " + std::to_string(fields.version) + " or vendor";
    return false;
  }
  if (fields.strength < 1 || fields.strength > 3) {
    *error = Quoted(entry) + "AES strength " + std::to_string(fields.strength) + " (1, 2 or 3 are known)";
    return false;
  }
  // The data must at least hold the salt, check value and code. For example, strength 1 has an
  // 8-byte salt, so it needs 8 plus the check value plus 10.
  uint32_t framing = AesSaltLength(fields.strength) + kAesCheckSize + kAesMacSize;
  if (entry.compressedSize < framing) {
    *error = Quoted(entry) + "its AES data is " + std::to_string(entry.compressedSize) +
             " bytes, shorter than its salt, check value and authentication code (" + std::to_string(framing) + ")";
    return false;
  }
  return true;
}

bool CheckAesEntry(const ZipEntry& entry, std::string* error) {
  if (!CheckAesFraming(entry, error)) return false;
  AesFields fields;
  // CheckAesFraming has already found the block, so this read cannot fail here.
  ReadAesBlock(entry.localExtra, &fields);
  // The real method is what gets decoded after deciphering, so it is held to the same two methods
  // as unencrypted entries.
  if (fields.method == kMethodStored || fields.method == kMethodDeflated) return true;
  *error = Quoted(entry) + "compression method " + MethodNumberAndName(fields.method) + " under AES; " +
           kMethodsTaken;
  return false;
}
