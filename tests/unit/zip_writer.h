// A small ZIP writer for tests: real archives with stored or deflated entries, and every
// field open to be set to what a test needs (wrong sizes, descriptors, extra fields).
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

struct TestEntry {
  std::string name;
  std::string data;                     // uncompressed content
  uint16_t method = 8;                  // 0 stored, 8 deflated; other values store the data as is
  uint16_t flags = 0;
  uint16_t time = 0x6000, date = 0x5A21;  // 12:00:00, 2025-01-01
  std::optional<uint16_t> centralTime;  // the directory's time, when not `time`
  std::vector<uint8_t> extra;
  std::optional<std::vector<uint8_t>> localExtra;  // the local header's, when not `extra`
  uint16_t versionMadeBy = 20;          // the host in the high byte: 0 DOS, 3 Unix, 11 NTFS
  uint32_t externalAttributes = 0;      // DOS attributes low, Unix mode high
  uint16_t internalAttributes = 0;      // bit 0: the data is text
  std::string comment;                  // the entry's comment in the directory
  std::optional<std::vector<uint8_t>> rawData;  // written instead of the compressed data
  std::optional<uint32_t> crc, compressedSize, uncompressedSize;  // override header values
  bool zeroLocalSizes = false;          // a streaming writer's local header (with flag 8)
  bool descriptor = false;              // write a 16-byte data descriptor after the data
  // Zip64: both sizes 0xFFFFFFFF in both headers and a Zip64 extra field in front of the
  // others holding them (a descriptor gets 8-byte sizes); zip64Offset also defers the
  // local header's offset to the central record's field.
  bool zip64 = false;
  bool zip64Offset = false;
  std::optional<uint64_t> zip64Size;    // with zip64: the uncompressed size its fields hold
};

struct TestArchiveOptions {
  std::vector<uint8_t> prefix;          // bytes before the first local header
  std::vector<uint8_t> gapAfterEntries; // bytes between the last entry and the directory
  std::string comment;
  // A Zip64 end record and locator before the end record, whose count, directory size and
  // offset then hold their markers; the values below replace what a writer would put.
  bool zip64End = false;
  std::optional<uint64_t> zip64Count;      // the Zip64 end record's counts
  std::optional<uint16_t> endCount;        // the end record's counts
  std::optional<uint64_t> locatorTarget;   // the Zip64 end record's offset in the locator
};

// An entry with a name and content, deflated unless another method is given.
inline TestEntry MakeEntry(const std::string& name, const std::string& data, uint16_t method = 8) {
  TestEntry entry;
  entry.name = name;
  entry.data = data;
  entry.method = method;
  return entry;
}

std::vector<uint8_t> DeflateRaw(const std::string& data, int level = 9);
// A Deflate stream of size zero bytes (size a multiple of 1 MiB), made without holding
// them: one chunk compressed with a full flush refers to nothing before it and ends on a
// byte boundary, so the chunk repeated is a valid stream, which an empty final block ends.
// *crc gets the zeros' CRC-32.
std::vector<uint8_t> DeflatedZeros(uint64_t size, uint32_t* crc);
// A Zip64 entry of size zero bytes (a multiple of 1 MiB), deflated.
TestEntry MakeZerosEntry(const std::string& name, uint64_t size);
uint32_t Crc32Of(const std::string& data);
std::vector<uint8_t> MakeZip(const std::vector<TestEntry>& entries, const TestArchiveOptions& options = {});

// An entry encrypted with password by the program's own cipher (its data, deflated or
// stored, behind a 12-byte header); with a data descriptor the check byte is the high
// byte of the DOS time, else that of the CRC.
TestEntry EncryptedEntry(const std::string& name, const std::string& data, const std::string& password,
                         bool descriptor = false, uint16_t method = 8);

// An AES entry (method 99) with a fixed salt: strength 1..3, version 1 (AE-1, with its
// CRC) or 2 (AE-2, CRC 0), the real method 0 or 8.
struct AesShape {
  uint8_t strength = 3;
  uint16_t version = 2;
  uint16_t method = 8;
};
TestEntry AesEncryptedEntry(const std::string& name, const std::string& data, const std::string& password,
                            const AesShape& shape = AesShape());
// The 11 bytes of an AES extra block as given, for entries that need a damaged one.
std::vector<uint8_t> AesExtraBlock(uint16_t version, const char vendor[2], uint8_t strength, uint16_t method);
