// The clean archive writer: what it writes is an archive the stub walks as it is, with
// a signed descriptor only where flag 3 stays (its Zip64 fields: zip64_archive_test.cc).
#include "builder/zip/zip_output.h"

#include <gtest/gtest.h>

#include "builder/zip/archive_checks.h"
#include "builder/zip/zip_archive.h"
#include "format/le_fields.h"
#include "unit/zip_writer.h"

TEST(ZipOutput, WritesWhatTheStubWalksAsItIs) {
  const std::string text = "zipped by the builder\n";
  std::vector<uint8_t> deflated = DeflateRaw(text);
  OutputEntry folder, file, described;
  folder.name = "docs/";
  file.name = "docs/a.txt";
  file.method = 8;
  file.crc = Crc32Of(text);
  file.uncompressedSize = static_cast<uint32_t>(text.size());
  // described copies file's method, CRC and sizes and only adds flag 0x8 and a comment, so the
  // descriptor written after its data must carry the same CRC as file.crc.
  described = file;
  described.name = "docs/b.txt";
  described.flags = 0x8;
  described.comment = "with a descriptor";
  ZipOutput output;
  std::string error;
  ASSERT_TRUE(output.Add(folder, nullptr, 0, &error)) << error;
  ASSERT_TRUE(output.Add(file, deflated.data(), deflated.size(), &error)) << error;
  ASSERT_TRUE(output.Add(described, deflated.data(), deflated.size(), &error)) << error;
  std::vector<uint8_t> zip;
  ASSERT_TRUE(output.Finish("archive comment", &zip, &error)) << error;

  ZipArchive archive;
  ASSERT_TRUE(ReadZipArchive(zip, &archive, &error)) << error;
  // The stub check runs on the bytes exactly as Finish wrote them, so a pass shows the writer's
  // output needs no rewriting before the stub can walk it.
  EXPECT_TRUE(CheckArchiveForStub(zip, archive, &error)) << error;
  ASSERT_EQ(archive.entries.size(), 3u);
  EXPECT_EQ(archive.comment, "archive comment");
  // entries[2] is docs/b.txt, the only entry added with flag 0x8, since entries are read back in
  // the order they were added.
  const ZipEntry& b = archive.entries[2];
  EXPECT_EQ(b.localCompressedSize, deflated.size());
  // The descriptor begins right where the compressed data ends, at dataOffset plus the deflated
  // length: its signature comes first and the CRC four bytes later.
  EXPECT_EQ(Read32(&zip[b.dataOffset + deflated.size()]), 0x08074B50u);
  EXPECT_EQ(Read32(&zip[b.dataOffset + deflated.size() + 4]), file.crc);
}
