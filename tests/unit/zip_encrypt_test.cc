// Traditional encryption when writing: byte for byte what Info-ZIP's zipcloak writes for
// the same header, readable by Info-ZIP's unzip, and a fresh random header every time.
#include "builder/zip/zip_encrypt.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "builder/zip/zip_output.h"
#include "decode/crc32.h"
#include "decode/decrypt.h"
#include "unit/encrypted_fixtures.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

TEST(ZipEncrypt, MatchesZipcloakForTheSameHeaderBytes) {
  // SecretZip's only entry: a 30-byte local header, the 8-byte name, then its data.
  const uint8_t* stored = SecretZip + 30 + 8;
  const size_t size = SecretZip[18] | SecretZip[19] << 8 | SecretZip[20] << 16;
  std::vector<uint8_t> plain(stored, stored + size);
  BuildCrcTable();
  InitKeys("secret");
  DecryptInPlace(plain.data(), static_cast<uint32_t>(plain.size()));
  ASSERT_EQ(plain[11], SecretZip[17]) << "the check byte is the CRC's high byte";

  std::vector<uint8_t> again = EncryptEntryData("secret", plain.data(), plain[11], plain.data() + 12, size - 12);
  EXPECT_EQ(again, std::vector<uint8_t>(stored, stored + size));
}

TEST(ZipEncrypt, InfoZipUnzipDecryptsWhatWeWrite) {
  const std::string text = "Traditional encryption, written by the builder.\n";
  std::vector<uint8_t> deflated = DeflateRaw(text);
  OutputEntry entry;
  entry.name = "secret.txt";
  entry.flags = 1;
  entry.method = 8;
  entry.crc = Crc32Of(text);
  entry.uncompressedSize = static_cast<uint32_t>(text.size());
  std::vector<uint8_t> encrypted, zip;
  std::string error;
  ASSERT_TRUE(EncryptEntry("p\xE4ss word", static_cast<uint8_t>(entry.crc >> 24), deflated, &encrypted, &error));
  ZipOutput output;
  ASSERT_TRUE(output.Add(entry, encrypted.data(), encrypted.size(), &error)) << error;
  ASSERT_TRUE(output.Finish("", &zip, &error)) << error;

  TempDir dir;
  WriteBytes(dir.File("secret.zip"), zip);
  std::string command = "timeout 20 unzip -p -P \"$(printf 'p\\344ss word')\" " + dir.File("secret.zip") + " > " +
                        dir.File("out") + " 2>&1";
  EXPECT_EQ(system(command.c_str()), 0);
  std::vector<uint8_t> out = ReadBytes(dir.File("out"));
  EXPECT_EQ(std::string(out.begin(), out.end()), text);
}

TEST(ZipEncrypt, EveryEntryGetsFreshHeaderBytes) {
  std::vector<uint8_t> data(100, 'x'), first, second;
  std::string error;
  ASSERT_TRUE(EncryptEntry("pw", 0x5A, data, &first, &error)) << error;
  ASSERT_TRUE(EncryptEntry("pw", 0x5A, data, &second, &error)) << error;
  ASSERT_EQ(first.size(), 112u);
  // 88 random bits: the same header twice would mean the random source is not used.
  EXPECT_NE(std::vector<uint8_t>(first.begin(), first.begin() + 11),
            std::vector<uint8_t>(second.begin(), second.begin() + 11));
  // Either one opens with the password and carries the check byte.
  for (std::vector<uint8_t>* cipher : {&first, &second}) {
    InitKeys("pw");
    DecryptInPlace(cipher->data(), static_cast<uint32_t>(cipher->size()));
    EXPECT_EQ((*cipher)[11], 0x5A);
    EXPECT_EQ(std::vector<uint8_t>(cipher->begin() + 12, cipher->end()), data);
  }
}
