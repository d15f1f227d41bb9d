// One entry at a time, in memory: its data is opened (the traditional cipher's keys and
// the AES stream are process-wide, as in the stub), decoded, checked, packed and sealed
// again. The password is tried as given and in the texts' code page, since writers
// differ in which bytes they encrypt under; a form that passes the check byte of the
// traditional cipher by chance fails its CRC, and the next form is tried.
#include "builder/zip/recompress.h"

#include <algorithm>

#include <libdeflate.h>

#include "builder/zip/aes_encrypt.h"
#include "builder/zip/aes_fields.h"
#include "builder/zip/folder_zip.h"
#include "builder/zip/method_decode.h"
#include "builder/zip/stub_texts.h"
#include "builder/zip/zip_encrypt.h"
#include "decode/crc32.h"
#include "decode/decrypt.h"
#include "extract/aes_stream.h"
#include "format/le_fields.h"
#include "format/zip_format.h"
#include "platform/crypto.h"

namespace {
// The general-purpose bits a method defines for itself (Deflate's level, LZMA's end
// marker): the rewritten entry's own method sets none.
const uint16_t kMethodOptionBits = 0x0006;
const uint16_t kVersionDeflate = 20;
const uint16_t kVersionAes = 51;
const size_t kDecryptChunk = 1 << 20;

std::string Quoted(const ZipEntry& entry) { return "entry \"" + entry.name + "\": "; }

// The forms of the password an entry may be encrypted under: as given (UTF-8, as AES and
// most writers take it), then in the texts' code page (as the stub and the builder's
// traditional cipher take it).
std::vector<std::string> PasswordForms(const std::string& password, int codePage) {
  std::vector<std::string> forms = {password};
  std::string stored, ignored;
  if (StorePassword(password, codePage, &stored, &ignored) && stored != password) forms.push_back(stored);
  return forms;
}

// The entry's compressed data deciphered under one form of the password; false when the
// form fails the password check.
bool OpenTraditional(const ZipEntry& entry, const uint8_t* data, size_t size, const std::string& password,
                     std::vector<uint8_t>* plain) {
  // Format note: a writer that follows the data with a descriptor checks the password
  // against its DOS time's high byte, as the CRC was not known when it wrote the header.
  const uint8_t check = static_cast<uint8_t>((entry.localFlags & kFlagDescriptor) ? entry.localTime >> 8
                                                                                   : entry.crc >> 24);
  BuildCrcTable();  // the cipher's keys are advanced through the CRC table
  if (size < kEncryptionHeaderSize || TestEncryptionHeader(data, password.c_str(), check) != 0) return false;
  plain->assign(data + kEncryptionHeaderSize, data + size);
  for (size_t at = 0; at < plain->size(); at += kDecryptChunk)
    DecryptInPlace(plain->data() + at, static_cast<uint32_t>(std::min(kDecryptChunk, plain->size() - at)));
  return true;
}

// The same under AES: false with *fits false when the form fails the check value, or with
// a message when it passes and the authentication code does not match (or libcrypto fails).
bool OpenAes(const ZipEntry& entry, const AesFields& fields, const uint8_t* data, size_t size,
             const std::string& password, std::vector<uint8_t>* plain, bool* fits, std::string* error) {
  const uint32_t saltLength = AesSaltLength(fields.strength);
  uint8_t check[kAesCheckSize];
  // A library that fails ends the tries as a damaged entry would.
  *fits = true;
  if (!LoadCrypto() || !StartAesStream(reinterpret_cast<const uint8_t*>(password.data()),
                                       static_cast<uint32_t>(password.size()), fields.strength, data, check)) {
    *error = "the AES functions of libcrypto failed";
    return false;
  }
  *fits = check[0] == data[saltLength] && check[1] == data[saltLength + 1];
  if (!*fits) return false;
  plain->assign(data + saltLength + kAesCheckSize, data + size - kAesMacSize);
  for (size_t at = 0; at < plain->size(); at += kAesStreamCapacity) {
    uint32_t count = static_cast<uint32_t>(std::min<size_t>(kAesStreamCapacity, plain->size() - at));
    AddToMac(plain->data() + at, count);
    ApplyAesKeystream(plain->data() + at, count);
  }
  uint8_t digest[20];
  FinishMac(digest);
  if (std::equal(digest, digest + kAesMacSize, data + size - kAesMacSize)) return true;
  *error = Quoted(entry) + "its AES authentication code does not match its data (damaged)";
  return false;
}

// The entry's data decoded and held to its recorded size and, unless AE-2 leaves it out,
// its CRC.
bool DecodeChecked(const ZipEntry& entry, uint16_t method, bool crcRecorded, const uint8_t* data, size_t size,
                   std::vector<uint8_t>* decoded, std::string* error) {
  const uint64_t recorded = entry.uncompressedSize;
  std::string reason;
  if (!DecodeMethodData(method, entry.flags, data, size, recorded, decoded, &reason)) {
    *error = Quoted(entry) + "its " + MethodName(method) + " data cannot be decoded (" + reason + ")";
    return false;
  }
  if (decoded->size() > recorded) {
    *error = Quoted(entry) + "its " + MethodName(method) + " data expands past its recorded size of " +
             std::to_string(recorded) + " bytes";
    return false;
  }
  if (decoded->size() < recorded) {
    *error = Quoted(entry) + "its " + MethodName(method) + " data decodes to " + std::to_string(decoded->size()) +
             " bytes, fewer than its recorded size of " + std::to_string(recorded);
    return false;
  }
  if (crcRecorded && libdeflate_crc32(0, decoded->data(), decoded->size()) != entry.crc) {
    *error = Quoted(entry) + "its decoded data does not match its CRC-32 (damaged)";
    return false;
  }
  return true;
}

// The entry's decoded data: opened under the first form of the password that fits and
// decodes to the recorded size and CRC.
bool DecodeEntry(const std::vector<uint8_t>& zip, const ZipEntry& entry, const ZipInputOptions& input, int codePage,
                 std::vector<uint8_t>* decoded, std::string* error) {
  const uint8_t* data = zip.data() + entry.dataOffset;
  const size_t size = entry.compressedSize;
  AesFields aes;
  const bool isAes = entry.method == kMethodAes && ReadAesBlock(entry.localExtra, &aes);
  const bool crcRecorded = !isAes || aes.version == kAesVersionCrc;
  const uint16_t method = RealMethod(entry);
  if (!(entry.flags & kFlagEncrypted)) return DecodeChecked(entry, method, crcRecorded, data, size, decoded, error);
  bool opened = false;
  for (const std::string& password : PasswordForms(input.password, codePage)) {
    std::vector<uint8_t> plain;
    bool fits = false;
    if (isAes) {
      if (!OpenAes(entry, aes, data, size, password, &plain, &fits, error) && fits) return false;
    } else {
      fits = OpenTraditional(entry, data, size, password, &plain);
    }
    if (!fits) continue;
    opened = true;
    if (DecodeChecked(entry, method, crcRecorded, plain.data(), plain.size(), decoded, error)) return true;
  }
  if (!opened) *error = Quoted(entry) + "the password given does not open it";
  // Format note: the traditional cipher checks a password by one byte, so one in 256
  // wrong passwords passes and shows as damage.
  else if (!isAes) *error += " (or the password given is not the one it was encrypted under)";
  return false;
}

// Raw Deflate at the level chosen, or the data itself when that is not smaller: the
// folder zipper's rule. *method is the one chosen.
bool Pack(const std::vector<uint8_t>& data, int level, uint16_t* method, std::vector<uint8_t>* stored,
          std::string* error) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  if (!compressor) {
    *error = "out of memory";
    return false;
  }
  const bool deflated = DeflateSmaller(compressor, data.data(), data.size(), stored);
  libdeflate_free_compressor(compressor);
  *method = deflated ? kMethodDeflated : kMethodStored;
  if (!deflated) *stored = data;
  return true;
}

// The packed data encrypted again as the entry was: the traditional cipher under the
// password in the texts' code page, AES of the entry's strength and version in UTF-8.
bool Seal(const ZipEntry& entry, const ZipInputOptions& input, int codePage, OutputEntry* out,
          std::vector<uint8_t>* stored, std::string* error) {
  std::vector<uint8_t> sealed;
  AesFields aes;
  if (entry.method == kMethodAes && ReadAesBlock(entry.localExtra, &aes)) {
    if (!EncryptAesEntry(input.password, aes.strength, *stored, &sealed, error)) return false;
    std::vector<uint8_t> block = AesBlock(AesFields{aes.version, "AE", aes.strength, out->method});
    out->localExtra.insert(out->localExtra.end(), block.begin(), block.end());
    out->centralExtra.insert(out->centralExtra.end(), block.begin(), block.end());
    out->method = kMethodAes;
    out->versionNeeded = kVersionAes;
    if (aes.version == kAesVersionNoCrc) out->crc = 0;
  } else {
    std::string password;
    if (!StorePassword(input.password, codePage, &password, error) ||
        !EncryptEntry(password, static_cast<uint8_t>(out->crc >> 24), *stored, &sealed, error))
      return false;
  }
  stored->swap(sealed);
  return true;
}
}  // namespace

uint16_t RealMethod(const ZipEntry& entry) {
  AesFields fields;
  return entry.method == kMethodAes && ReadAesBlock(entry.localExtra, &fields) ? fields.method : entry.method;
}

bool IsRecompressed(const ZipEntry& entry) {
  return !((entry.flags | entry.localFlags) & kFlagStrongEncryption) && IsDecodedByRewrite(RealMethod(entry));
}

bool CheckEntryCanBeRecompressed(const ZipEntry& entry, const ZipInputOptions& input, std::string* error) {
  if (entry.method == kMethodAes && !CheckAesFraming(entry, error)) return false;
  if (!(entry.flags & kFlagEncrypted) || !input.password.empty()) return true;
  *error = Quoted(entry) + "encrypted, and its " + MethodName(RealMethod(entry)) +
           " data must be recompressed for the self-extractor: give its password with --password";
  return false;
}

bool RecompressEntry(const std::vector<uint8_t>& zip, const ZipEntry& entry, const ZipInputOptions& input,
                     int codePage, OutputEntry* out, std::vector<uint8_t>* stored, std::string* error) {
  std::vector<uint8_t> decoded;
  if (!DecodeEntry(zip, entry, input, codePage, &decoded, error)) return false;
  if (!Pack(decoded, input.level, &out->method, stored, error)) return false;
  out->crc = libdeflate_crc32(0, decoded.data(), decoded.size());
  out->versionNeeded = kVersionDeflate;
  out->flags &= static_cast<uint16_t>(~(kMethodOptionBits | kFlagDescriptor));
  // The old AES block and Zip64 sizes no longer describe the data: the writer adds what
  // the new entry needs.
  out->localExtra = ExtraWithoutBlock(ExtraWithoutBlock(out->localExtra, kAesExtraId), kZip64ExtraId);
  out->centralExtra = ExtraWithoutBlock(ExtraWithoutBlock(out->centralExtra, kAesExtraId), kZip64ExtraId);
  return !(out->flags & kFlagEncrypted) || Seal(entry, input, codePage, out, stored, error);
}
