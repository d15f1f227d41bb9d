// ArchiveInput: refills that never pass the entry's data, the end of data, a memory-mode
// decode beside an entry, the direct reads of the walk, in-place decryption across
// refills, and the read-error box with its site.
#include "extract/archive_input.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "control/abort_point.h"
#include "control/startup_state.h"
#include "decode/crc32.h"
#include "decode/decrypt.h"
#include "decode/inflate.h"
#include "extract/extract_state.h"
#include "platform/host/host_boxes.h"
#include "platform/win32.h"
#include "unit/decode_harness.h"
#include "unit/test_files.h"

namespace {
// The entry's data sits after kBefore random bytes and before kAfter more, so a read that strayed
// outside the data would return bytes that differ from it.
const size_t kBefore = 100;
const size_t kAfter = 300;

// An archive file holding an entry's data between other bytes; ArchiveFile is open and
// positioned at the data, CurrentEntry.remaining is the data's size and InputCount is 0.
class EntryOnDisk {
 public:
  explicit EntryOnDisk(const std::vector<uint8_t>& data) {
    PrepareDecoder();
    std::vector<uint8_t> archive = RandomBytes(kBefore, 1);
    archive.insert(archive.end(), data.begin(), data.end());
    std::vector<uint8_t> after = RandomBytes(kAfter, 2);
    archive.insert(archive.end(), after.begin(), after.end());
    WriteBytes(dir_.File("archive.zip"), archive);
    ArchiveFile = _lopen(dir_.File("archive.zip").c_str(), OF_READ);
    SeekArchive(kBefore);
    CurrentEntry.remaining = static_cast<uint32_t>(data.size());
    InputCount = 0;
    // Installed so the memory-mode test can check that an in-memory decode leaves this refill hook
    // untouched.
    DecodeIo.refillInput = FillInput;
  }
  ~EntryOnDisk() {
    _lclose(ArchiveFile);
    ArchiveFile = 0;
    // Reset because the decryption test sets it, and a later fixture must not decrypt plain data.
    CurrentEntry.encrypted = false;
  }
  // Position relative to the start of the entry's data.
  long Position() const { return static_cast<long>(ArchivePosition()) - static_cast<long>(kBefore); }

 private:
  TempDir dir_;
};

// Collects bytes while NextByte reports 8; at the data's end it returns 0, which ends the loop.
std::vector<uint8_t> DeliverAll() {
  std::vector<uint8_t> delivered;
  uint16_t value;
  while (NextByte(&value) == 8) delivered.push_back(static_cast<uint8_t>(value));
  return delivered;
}
}  // namespace

TEST(ArchiveInput, RefillsStopAtTheEntrysData) {
  struct Case {
    uint32_t size;
    std::vector<int32_t> refills;
  } cases[] = {
      {5000, {2048, 2048, 904}}, {0, {}}, {2048, {2048}}, {2049, {2048, 1}}, {1, {1}}, {4096, {2048, 2048}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<uint8_t> data = RandomBytes(c.size, c.size);
    EntryOnDisk entry(data);
    long position = 0;
    for (int32_t expected : c.refills) {
      EXPECT_EQ(FillInput(), expected);
      EXPECT_EQ(InputCount, expected);
      // InputCursor points at the bytes just read, which must be the data's next bytes at the
      // running position.
      EXPECT_EQ(memcmp(InputCursor, data.data() + position, expected), 0);
      position += expected;
      EXPECT_EQ(entry.Position(), position);
    }
    // The end of the data: nothing is read, however often it is asked.
    EXPECT_EQ(FillInput(), 0);
    EXPECT_EQ(FillInput(), 0);
    EXPECT_EQ(InputCount, 0);
    EXPECT_EQ(CurrentEntry.remaining, 0u);
    EXPECT_EQ(entry.Position(), static_cast<long>(c.size));
  }
}

TEST(ArchiveInput, NextByteDeliversTheDataThenKeepsReturningZero) {
  std::vector<uint8_t> data = RandomBytes(5000, 3);
  EntryOnDisk entry(data);
  EXPECT_EQ(DeliverAll(), data);
  uint16_t value = 0x1234;
  EXPECT_EQ(NextByte(&value), 0);
  EXPECT_EQ(NextByte(&value), 0);
  EXPECT_EQ(value, 0x1234);
  EXPECT_EQ(entry.Position(), 5000);
}

TEST(ArchiveInput, AMemoryModeDecodeNeverReadsTheEntrysFileAndLeavesItsRefillInPlace) {
  std::vector<uint8_t> data = RandomBytes(3000, 4);
  EntryOnDisk entry(data);
  std::vector<uint8_t> text = TextLike(1873, 5);
  // The stream is decoded whole from memory, so the archive file, its position and the entry's
  // remaining count must stay as the fixture set them.
  std::vector<uint8_t> stream = RawDeflate(text, 9, 0);
  std::vector<uint8_t> block(text.size());
  uint32_t written = 0;
  EXPECT_EQ(InflateInMemory(stream.data(), static_cast<uint32_t>(stream.size()), block.data(),
                            static_cast<uint32_t>(block.size()), &written),
            kInflateOk);
  EXPECT_EQ(block, text);
  EXPECT_EQ(written, text.size());
  EXPECT_EQ(entry.Position(), 0);
  EXPECT_EQ(CurrentEntry.remaining, 3000u);
  EXPECT_EQ(DecodeIo.refillInput, &FillInput);
}

TEST(ArchiveInput, RefillsDecryptInPlaceWithKeysCarriedAcrossRefills) {
  BuildCrcTable();
  std::vector<uint8_t> plain = RandomBytes(5000, 6);
  std::vector<uint8_t> cipher(plain.size());
  // Encrypts the way decryption undoes it: each byte is XORed with the key stream, and the keys
  // are then updated with the plain byte.
  InitKeys("pw");
  for (size_t i = 0; i < plain.size(); ++i) {
    cipher[i] = static_cast<uint8_t>(plain[i] ^ DecryptByte());
    UpdateKeys(plain[i]);
  }
  EntryOnDisk entry(cipher);
  CurrentEntry.encrypted = true;
  // Restarts the keys from the password so decryption begins at the same key state. Across 5000
  // bytes, the keys must carry through three refills.
  InitKeys("pw");
  EXPECT_EQ(DeliverAll(), plain);
}

TEST(ArchiveInput, ReadExactStoresANulAfterTheBytes) {
  std::vector<uint8_t> data = RandomBytes(40, 7);
  EntryOnDisk entry(data);
  char buffer[8];
  memset(buffer, '#', sizeof buffer);
  // A count of 0 still stores a NUL at buffer[0] and reads nothing; buffer[1] keeps its '#' mark.
  ReadExact(0, buffer);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], '#');
  EXPECT_EQ(entry.Position(), 0);
  ReadExact(5, buffer);
  EXPECT_EQ(memcmp(buffer, data.data(), 5), 0);
  EXPECT_EQ(buffer[5], 0);
  EXPECT_EQ(buffer[6], '#');
  EXPECT_EQ(entry.Position(), 5);
}

TEST(ArchiveInput, ShortReadsShowTheReadErrorWithTheirSiteCode) {
  // The error box names this path, so the expected text below repeats it.
  strcpy(ProgramPath, "C:\\DOWNLOADS\\SETUP.EXE");
  MainWindow = nullptr;
  struct Case {
    const char* what;
    void (*read)();
    ReadErrorSite site;
  } cases[] = {
      {"a name longer than the file's rest", [] {
         char name[kAfter + 10];
         // With an empty entry, only kAfter = 300 bytes follow the position, so asking for 305
         // comes up short.
         ReadExact(kAfter + 5, name);
       }, kReadSiteName},
      {"entry data beyond the file's end", [] {
         // Claims 301 bytes of data where 300 remain in the file.
         CurrentEntry.remaining = kAfter + 1;
         FillInput();
       }, kReadSiteEntryData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryOnDisk entry({});
    ResetHostBoxes();
    // A short read aborts the armed call, shows one box, and appends the site's code in angle
    // brackets.
    EXPECT_EQ(RunArmed(c.read), kAbortFailed);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text,
              std::string("Error reading C:\\DOWNLOADS\\SETUP.EXE.  Possible cause: bad disk or file transfer error.") +
                  " <" + std::to_string(c.site) + ">");
    EXPECT_EQ(RecordedBoxes()[0].caption, "Tarvex Self-Extractor");
    EXPECT_EQ(RecordedBoxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  }
}
