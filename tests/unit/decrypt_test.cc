// Traditional decryption against archives that Info-ZIP's zip encrypted: the password
// test (CRC byte, or time byte with a data descriptor), then the entry's data decrypted
// by the refills and inflated. Also the reads CheckPassword makes and does not make.
#include "decode/decrypt.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "control/abort_point.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/inflate.h"
#include "extract/archive_input.h"
#include "extract/extract_state.h"
#include "extract/output_staging.h"
#include "platform/host/host_boxes.h"
#include "platform/win32.h"
#include "unit/decode_harness.h"
#include "unit/encrypted_fixtures.h"
#include "unit/test_files.h"

namespace {
// Tests traditional ZIP decryption by reading the first local header of an encrypted fixture
// archive, placing a real archive file at that entry's data and calling CheckPassword, which takes
// the 12-byte encryption header from the entry's remaining count. When the check passes, Inflate
// decrypts and decompresses the rest in file mode. ExtractFirstEntry sets the global entry state
// as the archive walk would, and clears encrypted, hasDescriptor and Password afterwards so no
// later test inherits them. Other tests call InitKeys and TestEncryptionHeader directly, and check
// the reads CheckPassword makes with no password, with no data after the header, and with a header
// cut short.
uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const unsigned char* p) { return Read16(p) | (static_cast<uint32_t>(Read16(p + 2)) << 16); }

// The first local header of an archive, as the archive walk reads it.
struct LocalEntry {
  uint16_t flags;
  uint16_t method;
  uint16_t time;
  uint32_t crc;
  uint32_t compressedSize;
  size_t dataOffset;
};

// Fixed offsets of the local header: flags at 6, method at 8, time at 10, CRC at 14 and compressed
// size at 18. The data starts after the 30 fixed bytes plus the name length (at 26) and the extra
// length (at 28); a 9-byte name with no extra field puts it at 39.
LocalEntry ReadLocalEntry(const unsigned char* zip) {
  return LocalEntry{Read16(zip + 6),  Read16(zip + 8),  Read16(zip + 10),
                    Read32(zip + 14), Read32(zip + 18), 30u + Read16(zip + 26) + Read16(zip + 28)};
}

// data.txt of SecretZip, as make_encrypted_fixtures.sh writes it.
std::vector<uint8_t> SecretPlainText() {
  std::vector<uint8_t> text;
  uint32_t s = 1;
  for (int i = 0; i < 3000; ++i) {
    // s stays below 65537, so s * 75 + 74 cannot overflow 32 bits; each byte is 33 + s % 90, from
    // '!' to 'z'.
    s = (s * 75 + 74) % 65537;
    text.push_back(static_cast<uint8_t>(33 + s % 90));
  }
  return text;
}

// The content of PipedZip's one entry, compared with the decrypted output.
const std::string kPipedText = "Streamed through a pipe, so the sizes and the CRC follow the data.\n";

// output stays empty and crc stays 0 when the password is rejected.
struct Extraction {
  bool accepted;
  uint32_t remainingAfterCheck;
  std::vector<uint8_t> output;
  uint32_t crc;
};

// Sets the entry's fields as the archive walk does, positions the archive at its data,
// runs CheckPassword and, when it passes, inflates the entry in file mode.
Extraction ExtractFirstEntry(const unsigned char* zip, size_t size, const char* password,
                             bool forceNoDescriptor = false) {
  PrepareDecoder();
  TempDir dir;
  WriteBytes(dir.File("archive.zip"), std::vector<uint8_t>(zip, zip + size));
  LocalEntry entry = ReadLocalEntry(zip);
  EXPECT_EQ(entry.method, 8);
  ArchiveFile = _lopen(dir.File("archive.zip").c_str(), OF_READ);
  SeekArchive(entry.dataOffset);
  CurrentEntry.remaining = entry.compressedSize;
  CurrentEntry.header.crc32 = entry.crc;
  CurrentEntry.header.time = entry.time;
  CurrentEntry.encrypted = (entry.flags & 1) != 0;
  CurrentEntry.hasDescriptor = (entry.flags & 8) != 0 && !forceNoDescriptor;
  Password = password;

  // A braced list is evaluated left to right, so remaining is read after CheckPassword has taken
  // the encryption header.
  Extraction result{CheckPassword(), static_cast<uint32_t>(CurrentEntry.remaining), {}, 0};
  if (result.accepted) {
    CurrentEntry.outputFile = _lcreat(dir.File("entry.out").c_str(), 0);
    // The CRC starts at all ones and result.crc takes its complement, the usual CRC-32
    // conditioning.
    RunningCrc = 0xFFFFFFFF;
    InputCount = 0;
    CurrentEntry.outputCursor = OutputBuffer;
    CurrentEntry.outputCount = 0;
    EXPECT_EQ(Inflate(), 0);
    // Inflate returns with its last outputCount bytes still staged in OutputBuffer; without this
    // step they would be missing from both the CRC and the output file.
    CrcUpdate(OutputBuffer, static_cast<uint32_t>(CurrentEntry.outputCount));
    _lwrite(CurrentEntry.outputFile, reinterpret_cast<LPCSTR>(OutputBuffer), static_cast<UINT>(CurrentEntry.outputCount));
    _lclose(CurrentEntry.outputFile);
    CurrentEntry.outputFile = 0;
    result.output = ReadBytes(dir.File("entry.out"));
    result.crc = ~RunningCrc;
  }
  // Globals are reset here because every test shares them.
  _lclose(ArchiveFile);
  ArchiveFile = 0;
  CurrentEntry.encrypted = false;
  CurrentEntry.hasDescriptor = false;
  Password = nullptr;
  return result;
}
}  // namespace

TEST(Decrypt, InitKeysWithAnEmptyPasswordKeepsTheInitialKeys) {
  BuildCrcTable();
  InitKeys("");
  // No password bytes are mixed in, so the three keys keep their start values.
  EXPECT_EQ(DecryptKeys.key0, 305419896u);
  EXPECT_EQ(DecryptKeys.key1, 591751049u);
  EXPECT_EQ(DecryptKeys.key2, 878082192u);
}

TEST(Decrypt, RightPasswordDecryptsAndInflatesTheEntry) {
  LocalEntry entry = ReadLocalEntry(SecretZip);
  ASSERT_EQ(entry.flags & 9, 1);  // encrypted, no data descriptor
  ASSERT_GT(entry.compressedSize, 12u + 2048u);  // the data takes more than one refill
  Extraction extraction = ExtractFirstEntry(SecretZip, sizeof SecretZip, "secret");
  ASSERT_TRUE(extraction.accepted);
  // The check took exactly the 12 header bytes from the entry.
  EXPECT_EQ(extraction.remainingAfterCheck, entry.compressedSize - 12);
  EXPECT_EQ(extraction.output, SecretPlainText());
  EXPECT_EQ(extraction.crc, entry.crc);
}

TEST(Decrypt, DataDescriptorEntryIsCheckedAgainstTheTimeByte) {
  LocalEntry entry = ReadLocalEntry(PipedZip);
  ASSERT_EQ(entry.flags & 9, 9);  // encrypted, with a data descriptor
  // This writer also filled in the CRC, whose high byte differs from the time's.
  ASSERT_NE(entry.crc >> 24, static_cast<uint32_t>(entry.time >> 8));
  Extraction extraction = ExtractFirstEntry(PipedZip, sizeof PipedZip, "pw");
  ASSERT_TRUE(extraction.accepted);
  EXPECT_EQ(extraction.output, std::vector<uint8_t>(kPipedText.begin(), kPipedText.end()));
  // Treated as having no descriptor, the check compares against the CRC's high byte, which differs
  // from the time's, so even the right password fails.
  EXPECT_FALSE(ExtractFirstEntry(PipedZip, sizeof PipedZip, "pw", /*forceNoDescriptor=*/true).accepted);
}

TEST(Decrypt, WrongPasswordsAreRejected) {
  EXPECT_FALSE(ExtractFirstEntry(SecretZip, sizeof SecretZip, "Secret").accepted);
  EXPECT_FALSE(ExtractFirstEntry(SecretZip, sizeof SecretZip, "secret ").accepted);
  EXPECT_FALSE(ExtractFirstEntry(PipedZip, sizeof PipedZip, "PW").accepted);
}

TEST(Decrypt, TestEncryptionHeaderResults) {
  BuildCrcTable();
  LocalEntry entry = ReadLocalEntry(SecretZip);
  // The CRC's high byte is what the header is tested against when there is no descriptor; flipping
  // its lowest bit shows the byte itself decides the result of 0 or -1.
  uint8_t checkByte = static_cast<uint8_t>(entry.crc >> 24);
  EXPECT_EQ(TestEncryptionHeader(SecretZip + entry.dataOffset, "secret", checkByte), 0);
  EXPECT_EQ(TestEncryptionHeader(SecretZip + entry.dataOffset, "Secret", checkByte), -1);
  EXPECT_EQ(TestEncryptionHeader(SecretZip + entry.dataOffset, "secret", checkByte ^ 1), -1);
}

// Decrypting SecretZip again after PipedZip gives the same text only if keys left from the
// previous entry are not carried into the next.
TEST(Decrypt, EachEntryStartsWithFreshKeys) {
  ASSERT_TRUE(ExtractFirstEntry(SecretZip, sizeof SecretZip, "secret").accepted);
  ASSERT_TRUE(ExtractFirstEntry(PipedZip, sizeof PipedZip, "pw").accepted);
  EXPECT_EQ(ExtractFirstEntry(SecretZip, sizeof SecretZip, "secret").output, SecretPlainText());
}

TEST(Decrypt, NoPasswordReadsNothing) {
  PrepareDecoder();
  TempDir dir;
  WriteBytes(dir.File("archive.zip"), std::vector<uint8_t>(SecretZip, SecretZip + sizeof SecretZip));
  ArchiveFile = _lopen(dir.File("archive.zip").c_str(), OF_READ);
  // Arbitrary position and count; with no password both must be left exactly as set.
  SeekArchive(60);
  CurrentEntry.remaining = 500;
  Password = nullptr;
  EXPECT_FALSE(CheckPassword());
  EXPECT_EQ(ArchivePosition(), 60u);
  EXPECT_EQ(CurrentEntry.remaining, 500u);
  _lclose(ArchiveFile);
  ArchiveFile = 0;
}

TEST(Decrypt, EntryOfOnlyTheHeaderHasNoData) {
  PrepareDecoder();
  TempDir dir;
  WriteBytes(dir.File("archive.zip"), std::vector<uint8_t>(SecretZip, SecretZip + sizeof SecretZip));
  LocalEntry entry = ReadLocalEntry(SecretZip);
  ArchiveFile = _lopen(dir.File("archive.zip").c_str(), OF_READ);
  SeekArchive(entry.dataOffset);
  // Only the encryption header: after the check nothing of the entry is left.
  CurrentEntry.remaining = 12;
  CurrentEntry.header.crc32 = entry.crc;
  CurrentEntry.hasDescriptor = false;
  CurrentEntry.encrypted = true;
  Password = "secret";
  EXPECT_TRUE(CheckPassword());
  EXPECT_EQ(CurrentEntry.remaining, 0u);
  InputCount = 0;
  uint16_t value = 7;
  // With remaining at 0, NextByte returns 0 and the archive stays at the header's end, so no byte
  // past the entry is read.
  EXPECT_EQ(NextByte(&value), 0);
  EXPECT_EQ(ArchivePosition(), entry.dataOffset + 12u);
  _lclose(ArchiveFile);
  ArchiveFile = 0;
  CurrentEntry.encrypted = false;
  Password = nullptr;
}

TEST(Decrypt, ShortEncryptionHeaderIsAReadError) {
  PrepareDecoder();
  TempDir dir;
  // Only 20 bytes, and the read starts at 10, which leaves 10 of the 12 header bytes.
  WriteBytes(dir.File("archive.zip"), std::vector<uint8_t>(SecretZip, SecretZip + 20));
  // The read-error text names ProgramPath, so it is set to a known value.
  strcpy(ProgramPath, "C:\\SETUP.EXE");
  ArchiveFile = _lopen(dir.File("archive.zip").c_str(), OF_READ);
  SeekArchive(10);
  Password = "secret";
  ResetHostBoxes();
  // The short read ends through the armed abort target with kAbortFailed, after exactly one box
  // carrying the encryption-header site code.
  EXPECT_EQ(RunArmed([] { CheckPassword(); }), kAbortFailed);
  ASSERT_EQ(RecordedBoxes().size(), 1u);
  EXPECT_EQ(RecordedBoxes()[0].text,
            "Error reading C:\\SETUP.EXE.  Possible cause: bad disk or file transfer error. <" +
                std::to_string(kReadSiteEncryptionHeader) + ">");
  _lclose(ArchiveFile);
  ArchiveFile = 0;
  Password = nullptr;
}
