// Rewriting archives the stub cannot walk as they are: streamed entries (sizes after the
// data, descriptors with and without signature), data in front of the archive, UTF-8
// names. The compressed data is copied unchanged; what cannot be fixed is refused.
#include "builder/zip/zip_rewrite.h"

#include <gtest/gtest.h>

#include "builder/zip/archive_checks.h"
#include "format/le_fields.h"
#include "unit/extraction_fixture.h"
#include "unit/round_trip.h"
#include "unit/zip_writer.h"

namespace {
// kText + kText gives b.txt a second, different length, so a size taken from the wrong entry would
// show.
const std::string kText = "A line of text that Deflate can shrink. A line of text.\n";

// Sets flag 3 and zeroes the local header's CRC and sizes, so the real values appear only in the
// signed descriptor after the data and in the central directory; the entry is taken by value and
// returned changed.
TestEntry Streamed(TestEntry entry) {
  entry.flags |= 0x8;
  entry.zeroLocalSizes = true;
  entry.descriptor = true;
  return entry;
}

// A streamed entry whose descriptor has no signature: CRC and sizes only, 12 bytes.
TestEntry StreamedWithoutSignature(const std::string& name, const std::string& data) {
  TestEntry entry = MakeEntry(name, data);
  std::vector<uint8_t> deflated = DeflateRaw(data);
  entry.flags = 0x8;
  entry.zeroLocalSizes = true;
  // compressedSize is pinned to the deflated length because rawData below also holds the 12
  // descriptor bytes; otherwise MakeZip would record the whole rawData length, so for 40 deflated
  // bytes the directory would say 52 instead of 40.
  entry.compressedSize = static_cast<uint32_t>(deflated.size());
  entry.rawData = deflated;
  // The three fields go out little-endian in the order CRC, compressed size, uncompressed size,
  // the layout of a signed descriptor without its leading signature.
  uint32_t fields[] = {Crc32Of(data), static_cast<uint32_t>(deflated.size()), static_cast<uint32_t>(data.size())};
  for (uint32_t field : fields)
    for (int i = 0; i < 4; ++i) entry.rawData->push_back(static_cast<uint8_t>(field >> (8 * i)));
  return entry;
}

// Method 0 and no data: a name ending in '/' with zero bytes, which the expected trees list with
// empty text.
TestEntry Folder(const std::string& name) { return MakeEntry(name, "", 0); }

// Inserts bytes before the archive without changing any offset recorded inside it, so every local
// header and directory offset is short by prefix.size().
std::vector<uint8_t> Prefixed(const std::string& prefix, std::vector<uint8_t> zip) {
  zip.insert(zip.begin(), prefix.begin(), prefix.end());
  return zip;
}

// These archives are shorter than 10240 bytes, so resize only appends zeros after the end record.
std::vector<uint8_t> Padded(std::vector<uint8_t> zip) {
  zip.resize(10240, 0);  // a block of bsdtar's output to a pipe
  return zip;
}

// The appended bytes follow the end record, so it no longer sits at the very end of the file.
std::vector<uint8_t> Followed(std::vector<uint8_t> zip, const std::string& bytes) {
  zip.insert(zip.end(), bytes.begin(), bytes.end());
  return zip;
}

// Bytes that no ZIP signature can hide in: a noise of letters.
std::string Noise(size_t size) {
  // Each character is 'a' plus (7919 * i + 13) mod 26: i = 0 gives 13, 'n', and i = 1 gives 7932
  // mod 26 = 2, 'c'. Only lowercase letters occur, so the uppercase 'P' and 'K' that open every
  // signature never do.
  std::string noise;
  for (size_t i = 0; i < size; ++i) noise += static_cast<char>('a' + (i * 7919 + 13) % 26);
  return noise;
}

// Rewrites a copy with code page 1252, dropping the parsed archive and warnings; an empty vector
// means the rewrite refused, and *error then holds the reason.
std::vector<uint8_t> Walkable(std::vector<uint8_t> zip, std::string* error) {
  ZipArchive archive;
  std::vector<std::string> warnings;
  return MakeArchiveWalkable(&zip, 1252, &archive, &warnings, error) ? zip : std::vector<uint8_t>();
}
}  // namespace

TEST(ZipRewrite, MakesWhatStreamingWritersAndPrefixesLeaveExtractable) {
  TestEntry utf8Flagged = MakeEntry("caf\xC3\xA9/cr\xC3\xA8me.txt", kText);
  utf8Flagged.flags = 0x800;
  TestEntry utf8FromUnix = MakeEntry("na\xC3\xAFve.txt", kText);
  // Version made by: high byte 3, low byte 30; the flag 0x800 is not set, yet the expected tree
  // keeps the name's UTF-8 bytes unchanged.
  utf8FromUnix.versionMadeBy = 3 << 8 | 30;
  TestArchiveOptions counted;
  counted.prefix.assign(3000, 'M');  // offsets count from the start of the file
  TestArchiveOptions commented;
  commented.comment = "release 1.0";
  const Tree plain = {{"docs/", ""}, {"docs/a.txt", kText}, {"b.txt", kText + kText}};
  // In the code page 437 case the name byte 0x8B is expected as the UTF-8 bytes C3 AF; in the
  // flagged UTF-8 case the tree also expects the folder caf\xC3\xA9/, though the archive holds no
  // entry for it.
  struct Case {
    const char* what;
    std::vector<uint8_t> zip;
    Tree tree;
  } cases[] = {
      {"signed descriptors",
       MakeZip({Streamed(Folder("docs/")), Streamed(MakeEntry("docs/a.txt", kText)),
                Streamed(MakeEntry("b.txt", kText + kText))}),
       plain},
      {"descriptors without signature",
       MakeZip({Folder("docs/"), StreamedWithoutSignature("docs/a.txt", kText),
                StreamedWithoutSignature("b.txt", kText + kText)}),
       plain},
      {"a stored streamed entry", MakeZip({Streamed(MakeEntry("s.txt", kText, 0))}), {{"s.txt", kText}}},
      {"data in front that the offsets do not count",
       Prefixed(std::string(5000, 'P'), MakeZip({Folder("docs/"), MakeEntry("docs/a.txt", kText),
                                                 MakeEntry("b.txt", kText + kText)})),
       plain},
      {"data in front that the offsets count",
       MakeZip({Folder("docs/"), MakeEntry("docs/a.txt", kText), Streamed(MakeEntry("b.txt", kText + kText))},
               counted),
       plain},
      {"data in front and streamed, with a comment",
       Prefixed("#!/bin/sh\nexit 0\n", MakeZip({Folder("docs/"), Streamed(MakeEntry("docs/a.txt", kText)),
                                                StreamedWithoutSignature("b.txt", kText + kText)},
                                               commented)),
       plain},
      {"zero padding after the archive",
       Padded(MakeZip({Streamed(Folder("docs/")), Streamed(MakeEntry("docs/a.txt", kText)),
                       Streamed(MakeEntry("b.txt", kText + kText))})),
       plain},
      {"a newline after the archive", Followed(MakeZip({Folder("docs/"), MakeEntry("docs/a.txt", kText),
                                                        MakeEntry("b.txt", kText + kText)}),
                                               "\n"),
       plain},
      {"noise after a commented archive, with data in front",
       Followed(Prefixed("MZ", MakeZip({Folder("docs/"), MakeEntry("docs/a.txt", kText),
                                        MakeEntry("b.txt", kText + kText)},
                                       commented)),
                Noise(300)),
       plain},
      {"UTF-8 names, flagged", MakeZip({utf8Flagged}),
       {{"caf\xC3\xA9/", ""}, {"caf\xC3\xA9/cr\xC3\xA8me.txt", kText}}},
      {"UTF-8 names of a Unix writer, not flagged", MakeZip({utf8FromUnix}), {{"na\xC3\xAFve.txt", kText}}},
      {"names of a DOS writer, in code page 437", MakeZip({MakeEntry("na\x8Bve.txt", kText)}),
       {{"na\xC3\xAFve.txt", kText}}},
  };
  // Each archive must come out with code 0 and a tree equal to the case's, so a missing folder or
  // an extra path fails as much as wrong text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundTrip trip = BuildAndExtract(c.zip);
    EXPECT_EQ(trip.code, 0) << trip.error;
    EXPECT_EQ(trip.tree, c.tree);
  }
}

TEST(ZipRewrite, CopiesTheCompressedDataAndPutsTheRealSizesInTheLocalHeaders) {
  // Both entries are streamed, one with a signed descriptor and one whose 12 descriptor bytes
  // carry no signature, behind 4 bytes the offsets do not count.
  std::vector<uint8_t> input =
      Prefixed("JUNK", MakeZip({Streamed(MakeEntry("a.txt", kText)), StreamedWithoutSignature("b.txt", kText + "b")}));
  std::string error;
  std::vector<uint8_t> clean = Walkable(input, &error);
  ASSERT_FALSE(clean.empty()) << error;
  ZipArchive before, after;
  // The prefix is cut off before reading the input, since its offsets count from the first local
  // header, not the start of the file.
  std::vector<uint8_t> unprefixed(input.begin() + 4, input.end());
  ASSERT_TRUE(ReadZipArchive(unprefixed, &before, &error)) << error;
  ASSERT_TRUE(ReadZipArchive(clean, &after, &error)) << error;
  ASSERT_EQ(after.entries.size(), 2u);
  // The rewritten archive starts with its first local header: the prefix is dropped, not counted
  // into the offsets.
  EXPECT_EQ(after.entries[0].localHeaderOffset, 0u);
  for (size_t i = 0; i < 2; ++i) {
    const ZipEntry& was = before.entries[i];
    const ZipEntry& is = after.entries[i];
    // Local flags of 0 mean flag 3 was cleared, which holds only if the local header now carries
    // the CRC and sizes the directory had, as the next lines check.
    EXPECT_EQ(is.localFlags, 0);
    EXPECT_EQ(is.localCrc, was.crc);
    EXPECT_EQ(is.localCompressedSize, was.compressedSize);
    EXPECT_EQ(is.localUncompressedSize, was.uncompressedSize);
    // The compressed bytes are compared at each archive's own dataOffset over the directory's
    // compressed size, so any re-encoding or shift of the data fails.
    EXPECT_TRUE(std::equal(clean.begin() + is.dataOffset, clean.begin() + is.dataOffset + is.compressedSize,
                           unprefixed.begin() + was.dataOffset));
  }
  EXPECT_TRUE(CheckArchiveForStub(clean, after, &error)) << error;
  // An archive the stub can walk already is not touched.
  EXPECT_EQ(Walkable(clean, &error), clean);
}

// The rewrite takes each entry's fields from the reader's record: the time of its local
// header (the directory's may differ), its internal attributes and its comment.
TEST(ZipRewrite, KeepsTheLocalTimeTheAttributesAndTheCommentOfEachEntry) {
  TestEntry noted = Streamed(MakeEntry("notes.txt", kText));
  // The local time 0x6021 differs from the directory's 0x7000; the expected value below is 0x6021
  // for both copies, so the rewrite takes the local header's time.
  noted.time = 0x6021;
  noted.centralTime = 0x7000;
  noted.internalAttributes = 1;
  noted.comment = "read me first";
  TestEntry plain = Streamed(MakeEntry("plain.bin", kText));
  // Only plain gets its own date; for the fields left unset, expected lists 0x5A21 as the date and
  // 0x6000 as the time that MakeEntry leaves.
  plain.date = 0x5B42;
  std::string error;
  std::vector<uint8_t> clean = Walkable(MakeZip({noted, plain}), &error);
  ASSERT_FALSE(clean.empty()) << error;
  ZipArchive archive;
  ASSERT_TRUE(ReadZipArchive(clean, &archive, &error)) << error;
  ASSERT_EQ(archive.entries.size(), 2u);
  struct Expected {
    uint16_t time, date, internalAttributes;
    std::string comment;
  } expected[] = {{0x6021, 0x5A21, 1, "read me first"}, {0x6000, 0x5B42, 0, ""}};
  for (size_t i = 0; i < 2; ++i) {
    const ZipEntry& entry = archive.entries[i];
    SCOPED_TRACE(entry.name);
    // Both the central and the local copy of time and date are checked, so a rewrite that wrote
    // them differently would fail here.
    EXPECT_EQ(entry.time, expected[i].time);
    EXPECT_EQ(entry.localTime, expected[i].time);
    EXPECT_EQ(entry.date, expected[i].date);
    EXPECT_EQ(entry.localDate, expected[i].date);
    EXPECT_EQ(entry.internalAttributes, expected[i].internalAttributes);
    EXPECT_EQ(entry.comment, expected[i].comment);
  }
}

TEST(ZipRewrite, AnEncryptedStreamedEntryKeepsItsDescriptorForThePasswordCheck) {
  // With a descriptor, EncryptedEntry sets flags 9 and takes the check byte from the time's high
  // byte rather than the CRC, so the rewrite must keep flag 3 for that check to stay right.
  TestEntry secret = EncryptedEntry("secret.txt", kText, "pw", /*descriptor=*/true);
  secret.zeroLocalSizes = true;
  std::string error;
  std::vector<uint8_t> clean = Walkable(MakeZip({secret, Streamed(MakeEntry("open.txt", kText))}), &error);
  ASSERT_FALSE(clean.empty()) << error;
  ZipArchive archive;
  ASSERT_TRUE(ReadZipArchive(clean, &archive, &error)) << error;
  // 0x9 keeps flag 3 on the encrypted entry while its local size is filled in from the directory;
  // the plain streamed entry loses the flag entirely.
  EXPECT_EQ(archive.entries[0].localFlags, 0x9);
  EXPECT_EQ(archive.entries[0].localCompressedSize, archive.entries[0].compressedSize);
  EXPECT_EQ(archive.entries[1].localFlags, 0);

  // Extracting with "pw" shows the check byte still matches after the rewrite.
  RoundTrip trip = BuildAndExtract(clean, "pw");
  EXPECT_EQ(trip.code, 0) << trip.error;
  EXPECT_EQ(trip.tree, (Tree{{"secret.txt", kText}, {"open.txt", kText}}));
}

TEST(ZipRewrite, RefusesWhatRewritingCannotFixNamingTheEntry) {
  TestEntry method = Streamed(MakeEntry("d64.txt", kText));
  method.method = 9;
  method.rawData = std::vector<uint8_t>{1, 2, 3};
  TestEntry implode = MakeEntry("old.txt", kText, 6);
  TestEntry damaged = Streamed(MakeEntry("bz.txt", kText));
  damaged.method = 12;
  damaged.rawData = std::vector<uint8_t>{'B', 'Z', 'h', '9', 1, 2, 3};
  TestEntry zip64 = MakeEntry("big.bin", kText);
  // zip64 is left off, so only the uncompressed size becomes the 0xFFFFFFFF marker and no Zip64
  // block is written, which the message counts as 1 marked value.
  zip64.uncompressedSize = 0xFFFFFFFF;
  std::vector<uint8_t> otherLocalName = MakeZip({Streamed(MakeEntry("a.txt", kText))});
  // Byte 30 is the first byte of the first local header's name, right after the 30-byte fixed
  // part; 'a' becomes 'b' there while the directory still says a.txt.
  otherLocalName[30] = 'b';
  TestEntry unsafe = Streamed(MakeEntry("../up.txt", kText));
  TestEntry notInCodePage = MakeEntry("\xE6\x97\xA5.txt", kText);
  notInCodePage.flags = 0x800;
  // Strong encryption flagged in the directory alone, of a streamed entry.
  std::vector<uint8_t> strongInDirectory = MakeZip({Streamed(EncryptedEntry("s.txt", kText, "pw"))});
  // The end record without a comment is the last 22 bytes, and its field 16 bytes in is the
  // directory's offset; byte 8 of the first central record is the low byte of its flags, where
  // 0x40 is set in the directory alone.
  strongInDirectory[Read32(&strongInDirectory[strongInDirectory.size() - 22 + 16]) + 8] |= 0x40;
  struct Case {
    std::vector<uint8_t> zip;
    std::string message;
  } cases[] = {
      {MakeZip({method}), "entry \"d64.txt\": compression method 9 (Deflate64)"},
      {MakeZip({implode}), "entry \"old.txt\": compression method 6 (Implode)"},
      {MakeZip({damaged}), "entry \"bz.txt\": its bzip2 data cannot be decoded"},
      {MakeZip({zip64}), "entry \"big.bin\": its central record marks 1 value for Zip64 but has no Zip64 extra field"},
      {otherLocalName, "entry \"a.txt\": its local header and the central directory disagree"},
      {MakeZip({unsafe}), "entry \"../up.txt\": unsafe name"},
      {MakeZip({notInCodePage}), "entry \"\xE6\x97\xA5.txt\": \"\xE6\x97\xA5\" has no character in code page 1252"},
      {strongInDirectory, "entry \"s.txt\": uses strong encryption"},
  };
  // Each case must give an empty result and an error that begins with the case's message; only
  // that prefix is compared, so the error may go on after it.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(Walkable(c.zip, &error).empty());
    EXPECT_EQ(error.compare(0, c.message.size(), c.message), 0) << error;
  }
}
