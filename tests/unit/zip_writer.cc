// The test ZIP writer: local headers, data, optional descriptors, central directory, end.
#include "unit/zip_writer.h"

#include "decode/crc32.h"
#include "decode/decrypt.h"
#include "extract/aes_stream.h"
#include "platform/crypto.h"
#include "unit/raw_deflate.h"

#include <zlib.h>

namespace {
// Little-endian writers: Put16 keeps only the low 16 bits of v, and Put32 and Put64 build on it
// low half first, so Put32(0x04034B50) gives 50 4B 03 04.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Put64(std::vector<uint8_t>* out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}
// A Zip64 extra field block holding the values, 8 bytes each.
std::vector<uint8_t> Zip64Block(const std::vector<uint64_t>& values) {
  // Header id 1, then a data size of 8 per value: two values give 16 data bytes and a 20-byte
  // block in all.
  std::vector<uint8_t> block;
  Put16(&block, 1);
  Put16(&block, static_cast<uint32_t>(values.size() * 8));
  for (uint64_t v : values) Put64(&block, v);
  return block;
}
void PutBytes(std::vector<uint8_t>* out, const std::string& s) { out->insert(out->end(), s.begin(), s.end()); }
void PutBytes(std::vector<uint8_t>* out, const std::vector<uint8_t>& b) { out->insert(out->end(), b.begin(), b.end()); }
}  // namespace

std::vector<uint8_t> DeflateRaw(const std::string& data, int level) {
  return RawDeflate(data.data(), data.size(), level, Z_DEFAULT_STRATEGY, 9);
}

uint32_t Crc32Of(const std::string& data) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Deflates one 1 MiB chunk of zeros once and repeats its output once per started MiB of size, so
// 4608 MiB gives 4608 copies; the CRC is built by combining the chunk's CRC once per copy instead
// of hashing the whole size.
std::vector<uint8_t> DeflatedZeros(uint64_t size, uint32_t* crc) {
  const uint64_t chunkSize = 1 << 20;
  std::vector<uint8_t> zeros(chunkSize, 0), chunk(chunkSize);
  z_stream z = {};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  z.next_in = zeros.data();
  z.avail_in = static_cast<uInt>(chunkSize);
  z.next_out = chunk.data();
  z.avail_out = static_cast<uInt>(chunk.size());
  // The full flush ends the chunk byte-aligned with no back-references into earlier input, so its
  // copies can be laid end to end; one call suffices because a MiB of zeros deflates to far less
  // than the 1 MiB output buffer, and avail_out trims the unused tail.
  deflate(&z, Z_FULL_FLUSH);
  chunk.resize(chunk.size() - z.avail_out);
  deflateEnd(&z);
  std::vector<uint8_t> packed;
  uLong chunkCrc = crc32(0, zeros.data(), static_cast<uInt>(chunkSize));
  // crc32 with a null buffer returns the initial value that crc32_combine starts from.
  uLong sum = crc32(0, nullptr, 0);
  for (uint64_t done = 0; done < size; done += chunkSize) {
    packed.insert(packed.end(), chunk.begin(), chunk.end());
    sum = crc32_combine(sum, chunkCrc, static_cast<z_off_t>(chunkSize));
  }
  // 0x03 0x00 is a final, empty fixed-Huffman block: it sets the last-block bit and ends the
  // stream that the full flushes left open.
  packed.push_back(0x03);
  packed.push_back(0x00);
  *crc = static_cast<uint32_t>(sum);
  return packed;
}

TestEntry MakeZerosEntry(const std::string& name, uint64_t size) {
  TestEntry entry = MakeEntry(name, "", 8);
  uint32_t crc = 0;
  entry.rawData = DeflatedZeros(size, &crc);
  entry.crc = crc;
  // zip64Size carries the real uncompressed size past 32 bits; MakeZip puts it in both Zip64
  // blocks and writes 0xFFFFFFFF in the headers.
  entry.zip64 = true;
  entry.zip64Size = size;
  return entry;
}

std::vector<uint8_t> MakeZip(const std::vector<TestEntry>& entries, const TestArchiveOptions& options) {
  std::vector<uint8_t> out = options.prefix;
  std::vector<uint8_t> central;
  for (const TestEntry& e : entries) {
    std::vector<uint8_t> data;
    if (e.rawData) data = *e.rawData;
    else if (e.method == 8) data = DeflateRaw(e.data);
    else data.assign(e.data.begin(), e.data.end());
    // Unset values are derived: the CRC from e.data, the compressed size from the bytes actually
    // written, the uncompressed size from e.data's length; set values are written as given, which
    // is how the tests build headers that disagree with the data.
    uint32_t crc = e.crc.value_or(Crc32Of(e.data));
    uint32_t csize = e.compressedSize.value_or(static_cast<uint32_t>(data.size()));
    uint32_t usize = e.uncompressedSize.value_or(static_cast<uint32_t>(e.data.size()));
    // Offsets include options.prefix, so a prefix passed in the options is counted by the
    // directory, unlike one inserted afterwards.
    uint32_t offset = static_cast<uint32_t>(out.size());
    // localExtra, when set, replaces e.extra in the local header only; the directory always gets
    // e.extra.
    std::vector<uint8_t> localExtra = e.localExtra ? *e.localExtra : e.extra;
    std::vector<uint8_t> centralExtra = e.extra;
    // The Zip64 block goes in front of any other extra block: the local one holds both sizes, the
    // central one adds the offset when zip64Offset is set, and both 32-bit size fields then become
    // the 0xFFFFFFFF marker.
    if (e.zip64) {
      uint64_t size64 = e.zip64Size.value_or(usize);
      std::vector<uint8_t> local = Zip64Block({size64, csize});
      std::vector<uint64_t> centralValues = {size64, csize};
      if (e.zip64Offset) centralValues.push_back(offset);
      std::vector<uint8_t> central64 = Zip64Block(centralValues);
      localExtra.insert(localExtra.begin(), local.begin(), local.end());
      centralExtra.insert(centralExtra.begin(), central64.begin(), central64.end());
      csize = usize = 0xFFFFFFFF;
    }

    Put32(&out, 0x04034B50);
    Put16(&out, 20);
    Put16(&out, e.flags);
    Put16(&out, e.method);
    Put16(&out, e.time);
    Put16(&out, e.date);
    // With zeroLocalSizes the local CRC and sizes are 0 and the real values appear only in a
    // descriptor and the directory.
    Put32(&out, e.zeroLocalSizes ? 0 : crc);
    Put32(&out, e.zeroLocalSizes ? 0 : csize);
    Put32(&out, e.zeroLocalSizes ? 0 : usize);
    Put16(&out, static_cast<uint32_t>(e.name.size()));
    Put16(&out, static_cast<uint32_t>(localExtra.size()));
    PutBytes(&out, e.name);
    PutBytes(&out, localExtra);
    PutBytes(&out, data);
    // The Zip64 descriptor writes 8-byte lengths of the written data and of e.data, not csize and
    // usize, which now hold the markers.
    if (e.descriptor && e.zip64) {
      Put32(&out, 0x08074B50);
      Put32(&out, crc);
      Put64(&out, data.size());
      Put64(&out, e.data.size());
    } else if (e.descriptor) {
      Put32(&out, 0x08074B50);
      Put32(&out, crc);
      Put32(&out, csize);
      Put32(&out, usize);
    }

    Put32(&central, 0x02014B50);
    Put16(&central, e.versionMadeBy);
    Put16(&central, 20);
    Put16(&central, e.flags);
    Put16(&central, e.method);
    Put16(&central, e.centralTime.value_or(e.time));
    Put16(&central, e.date);
    Put32(&central, crc);
    Put32(&central, csize);
    Put32(&central, usize);
    Put16(&central, static_cast<uint32_t>(e.name.size()));
    Put16(&central, static_cast<uint32_t>(centralExtra.size()));
    Put16(&central, static_cast<uint32_t>(e.comment.size()));
    Put16(&central, 0);
    Put16(&central, e.internalAttributes);
    Put32(&central, e.externalAttributes);
    // With zip64Offset the offset field is the marker, and the real offset is the third value of
    // the central Zip64 block.
    Put32(&central, e.zip64Offset ? 0xFFFFFFFF : offset);
    PutBytes(&central, e.name);
    PutBytes(&central, centralExtra);
    PutBytes(&central, e.comment);
  }
  // gapAfterEntries lands between the last entry and the directory, so centralOffset counts it.
  PutBytes(&out, options.gapAfterEntries);
  uint32_t centralOffset = static_cast<uint32_t>(out.size());
  PutBytes(&out, central);
  bool zip64 = options.zip64End;
  // The Zip64 end record's size field is 44, the bytes after its first 12; the locator that
  // follows points at that record, or at locatorTarget when a test redirects it, and names 1 disk
  // in total.
  if (zip64) {
    uint64_t record = out.size();
    uint64_t count = options.zip64Count.value_or(entries.size());
    Put32(&out, 0x06064B50);
    Put64(&out, 44);
    Put16(&out, 45);
    Put16(&out, 45);
    Put32(&out, 0);
    Put32(&out, 0);
    Put64(&out, count);
    Put64(&out, count);
    Put64(&out, central.size());
    Put64(&out, centralOffset);
    Put32(&out, 0x07064B50);
    Put32(&out, 0);
    Put64(&out, options.locatorTarget.value_or(record));
    Put32(&out, 1);
  }
  // In Zip64 mode the end record's counts default to the 0xFFFF marker and its size and offset to
  // 0xFFFFFFFF; endCount overrides both count fields, so a count that disagrees with the Zip64 one
  // can be built.
  uint16_t endCount = options.endCount.value_or(zip64 ? 0xFFFF : static_cast<uint16_t>(entries.size()));
  Put32(&out, 0x06054B50);
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, endCount);
  Put16(&out, endCount);
  Put32(&out, zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(central.size()));
  Put32(&out, zip64 ? 0xFFFFFFFF : centralOffset);
  Put16(&out, static_cast<uint32_t>(options.comment.size()));
  PutBytes(&out, options.comment);
  return out;
}

TestEntry EncryptedEntry(const std::string& name, const std::string& data, const std::string& password, bool descriptor,
                         uint16_t method) {
  TestEntry entry = MakeEntry(name, data, method);
  entry.flags = descriptor ? 9 : 1;
  entry.descriptor = descriptor;
  // With flag 3 the check byte is the time's high byte, otherwise the CRC's high byte, matching
  // what a reader compares in each case.
  uint8_t check = descriptor ? static_cast<uint8_t>(entry.time >> 8) : static_cast<uint8_t>(Crc32Of(data) >> 24);
  std::vector<uint8_t> plain;
  // The 11 filler header bytes are fixed (5, 42, 79, ...), so the same arguments always give the
  // same cipher bytes.
  for (int i = 0; i < 11; ++i) plain.push_back(static_cast<uint8_t>(i * 37 + 5));
  plain.push_back(check);
  std::vector<uint8_t> body = method == 8 ? DeflateRaw(data) : std::vector<uint8_t>(data.begin(), data.end());
  plain.insert(plain.end(), body.begin(), body.end());
  BuildCrcTable();
  InitKeys(password.c_str());
  std::vector<uint8_t> cipher;
  // Each byte is XORed with the keystream byte and the keys are then updated with the plain byte,
  // so the 12-byte header and the body run through one key stream.
  for (uint8_t p : plain) {
    cipher.push_back(static_cast<uint8_t>(p ^ DecryptByte()));
    UpdateKeys(p);
  }
  entry.rawData = cipher;
  return entry;
}

std::vector<uint8_t> AesExtraBlock(uint16_t version, const char vendor[2], uint8_t strength, uint16_t method) {
  // Header id 0x9901 written little-endian with data size 7: the version, the two vendor bytes,
  // the strength byte and the real compression method.
  return {0x01,
          0x99,
          7,
          0,
          static_cast<uint8_t>(version),
          static_cast<uint8_t>(version >> 8),
          static_cast<uint8_t>(vendor[0]),
          static_cast<uint8_t>(vendor[1]),
          strength,
          static_cast<uint8_t>(method),
          static_cast<uint8_t>(method >> 8)};
}

TestEntry AesEncryptedEntry(const std::string& name, const std::string& data, const std::string& password,
                            const AesShape& shape) {
  // Method 99 in the headers marks AES, and the real method lives in the extra block; version 1
  // keeps the CRC while other versions write 0.
  TestEntry entry = MakeEntry(name, data, 99);
  entry.flags = 1;
  entry.extra = AesExtraBlock(shape.version, "AE", shape.strength, shape.method);
  entry.crc = shape.version == 1 ? Crc32Of(data) : 0;
  // The salt bytes are fixed, with a length set by the strength; after them come the 2-byte
  // password check, the encrypted body and the first 10 bytes of the 20-byte MAC.
  std::vector<uint8_t> stored(AesSaltLength(shape.strength));
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>(i * 29 + 3);
  uint8_t check[2];
  // If crypto cannot be loaded or the stream does not start, the entry comes back without rawData,
  // so MakeZip writes e.data as it is under method 99.
  if (!LoadCrypto() || !StartAesStream(reinterpret_cast<const uint8_t*>(password.data()),
                                       static_cast<uint32_t>(password.size()), shape.strength, stored.data(), check))
    return entry;
  stored.push_back(check[0]);
  stored.push_back(check[1]);
  std::vector<uint8_t> body = shape.method == 8 ? DeflateRaw(data) : std::vector<uint8_t>(data.begin(), data.end());
  // The keystream is applied first and the MAC then runs over the encrypted bytes.
  ApplyAesKeystream(body.data(), static_cast<uint32_t>(body.size()));
  AddToMac(body.data(), static_cast<uint32_t>(body.size()));
  uint8_t mac[20];
  FinishMac(mac);
  stored.insert(stored.end(), body.begin(), body.end());
  stored.insert(stored.end(), mac, mac + 10);
  entry.rawData = stored;
  return entry;
}
