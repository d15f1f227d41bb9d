// Building self-extractors from the embedded stub: the header fields, the shifted
// directory, the option strings and their limits, determinism, and the builder's verify
// on good and damaged files.
#include "builder/sfx/sfx_builder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "builder/sfx/image_checksum.h"
#include "builder/pe/pe_checksum.h"
#include "builder/sfx/stored_catalog.h"
#include "builder/sfx/stub_image.h"
#include "builder/sfx/verify_image.h"
#include "builder/zip/zip_archive.h"
#include "format/le_fields.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
// Each call copies the embedded stub, so builds never share or alter it.
std::vector<uint8_t> Stub() { return std::vector<uint8_t>(StubImage, StubImage + StubImageSize); }

std::vector<uint8_t> SampleZip() {
  // The folder entry holds no data, so the entries come to 3000 + 70000 = 73000 bytes, the total
  // size the tests expect.
  return MakeZip({MakeEntry("docs/", "", 0), MakeEntry("docs/readme.txt", std::string(3000, 'r')),
                  MakeEntry("data.bin", std::string(70000, '\x01'))});
}

std::vector<uint8_t> Build(const SfxOptions& options, const std::vector<uint8_t>& zip = SampleZip()) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(BuildSelfExtractor(Stub(), zip, options, &out, &error)) << error;
  return out;
}

SfxHeaderRecord HeaderOf(const std::vector<uint8_t>& file) {
  return ReadSfxHeader(file, FindSfxHeader(file, file.size()));
}

// One folder serves all calls; a passing verify yields "OK", and a failing one yields the
// verifier's report text.
std::string VerifyReport(const std::vector<uint8_t>& file) {
  static TempDir dir;
  WriteBytes(dir.File("sfx.exe"), file);
  std::string report;
  return VerifySelfExtractor(dir.File("sfx.exe"), &report) ? "OK" : report;
}
}  // namespace

TEST(SfxBuilder, TheStubHoldsOneHeaderAndNoCompleteSignature) {
  std::vector<uint8_t> stub = Stub();
  long header = FindSfxHeader(stub, stub.size());
  ASSERT_GE(header, 0);
  // The search restarts one byte past the header's start, so it can find only a later copy.
  std::vector<uint8_t> rest(stub.begin() + header + 1, stub.end());
  EXPECT_LT(FindSfxHeader(rest, rest.size()), 0) << "a second copy of the magic";
  // None of these five values may occur at any byte position, aligned or not.
  for (uint32_t signature : {0x04034B50u, 0x02014B50u, 0x06054B50u, 0x30304B50u, 0x08074B50u})
    for (size_t p = 0; p + 4 <= stub.size(); ++p) ASSERT_NE(Read32(&stub[p]), signature) << "at " << p;
  // The stub's completion field is 0, while its entry point field already equals the PE
  // AddressOfEntryPoint, which lies 40 bytes past the PE header's offset.
  EXPECT_EQ(HeaderOf(stub).complete, 0);
  EXPECT_EQ(HeaderOf(stub).entryPoint, Read32(&stub[Read32(&stub[60]) + 40])) << "the build stamps the entry point";
}

TEST(SfxBuilder, FillsTheHeaderForTheLayout) {
  SfxOptions options;
  options.defaultFolder = "C:\\Program Files\\Demo";
  options.caption = "Demo";
  std::vector<uint8_t> zip = SampleZip();
  std::vector<uint8_t> out = Build(options, zip);
  SfxHeaderRecord h = HeaderOf(out);
  // The stored texts right after the stub, then the option strings.
  const std::vector<uint8_t> texts = StoredCatalogBytes();
  // The stored texts start exactly at the stub's end, the info block follows them, and the archive
  // fills the file's tail.
  EXPECT_EQ(h.catalogOffset, StubImageSize);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + h.catalogOffset, out.begin() + h.infoOffset), texts);
  EXPECT_EQ(h.infoOffset, StubImageSize + texts.size());
  EXPECT_EQ(h.archiveStart, out.size() - zip.size());
  // The end record offset points at the end record's signature.
  EXPECT_EQ(Read32(&out[h.endRecordOffset]), 0x06054B50u);
  EXPECT_EQ(h.totalSize, 73000u);
  EXPECT_EQ(h.complete, 0xFFFF);
  // Setting a caption gives FlagCustomCaption; the checksum after the headers is the default, and
  // UTF-8 texts are always set.
  EXPECT_EQ(h.flags, static_cast<uint32_t>(FlagCustomCaption | FlagChecksumAfterHeaders | FlagOptionTextsUtf8));
  uint32_t pe = Read32(&out[60]);
  EXPECT_EQ(h.entryPoint, Read32(&out[pe + 40]));
  std::string block(out.begin() + h.infoOffset, out.begin() + h.archiveStart);
  // The explicit length 30 keeps the embedded NULs: 21 characters of folder, three NULs, the 4 of
  // "Demo", then two NULs.
  EXPECT_EQ(block, std::string("C:\\Program Files\\Demo\0\0\0Demo\0\0", 30));

  uint32_t checksum;
  std::string error;
  // A separate computation over the finished file must match the stored checksum.
  ASSERT_TRUE(ComputeImageChecksum(out, FindSfxHeader(out, out.size()), h.archiveStart, true, &checksum, &error));
  EXPECT_EQ(h.imageChecksum, checksum);
}

// An end record offset and a total size past 4 GiB keep their high parts in the header's
// fields at 32 and 36; below 4 GiB those stay 0, as in files of earlier builders.
TEST(SfxBuilder, TheHeaderHoldsTheHighPartsOfTheEndRecordOffsetAndTheTotalSize) {
  const SfxHeaderRecord small = HeaderOf(Build(SfxOptions()));
  EXPECT_EQ(small.endRecordOffsetHigh, 0u);
  EXPECT_EQ(small.totalSizeHigh, 0u);

  ProgramParts parts;
  std::string error;
  ASSERT_TRUE(PrepareProgram(Stub(), SampleZip(), SfxOptions(), &parts, &error)) << error;
  // 5 GiB + 3 is 0x140000003, whose low 32 bits 0x40000003 equal (1 << 30) + 3 and whose high part
  // is 1.
  parts.totalSize = (uint64_t{5} << 30) + 3;
  std::vector<uint8_t> out = parts.image;
  // The end record position 0x123456789 splits the same way, into 0x23456789 and a high part of 1.
  ASSERT_TRUE(SealProgram(parts, 0x123456789, 0, &out, &error)) << error;
  const SfxHeaderRecord h = HeaderOf(out);
  EXPECT_EQ(h.endRecordOffset, 0x23456789u);
  EXPECT_EQ(h.endRecordOffsetHigh, 1u);
  EXPECT_EQ(h.totalSize, (1u << 30) + 3);
  EXPECT_EQ(h.totalSizeHigh, 1u);
  // EndRecordPosition and TotalSizeOf join the two halves back into 64-bit values.
  EXPECT_EQ(EndRecordPosition(h), 0x123456789u);
  EXPECT_EQ(TotalSizeOf(h), (uint64_t{5} << 30) + 3);
}

TEST(SfxBuilder, TheOutputIsAZipWithShiftedOffsets) {
  std::vector<uint8_t> out = Build(SfxOptions());
  ZipArchive archive;
  std::string error;
  ASSERT_TRUE(ReadZipArchive(out, &archive, &error)) << error;
  ASSERT_EQ(archive.entries.size(), 3u);
  // Entry offsets are shifted past the stub and texts in front, so the first local header starts
  // at the archive start.
  EXPECT_EQ(archive.entries[0].localHeaderOffset, HeaderOf(out).archiveStart);
  EXPECT_EQ(archive.entries[1].localName, "docs/readme.txt");
}

TEST(SfxBuilder, FlagsFollowTheOptions) {
  struct Case {
    void (*set)(SfxOptions*);
    uint32_t flags;
  } cases[] = {
      {[](SfxOptions*) {}, FlagChecksumAfterHeaders},
      {[](SfxOptions* o) { o->checksumFromStart = true; }, 0},
      {[](SfxOptions* o) { o->overwriteByDefault = true; }, FlagChecksumAfterHeaders | FlagOverwriteByDefault},
      {[](SfxOptions* o) { o->unattendedByDefault = true; }, FlagChecksumAfterHeaders | FlagUnattendedByDefault},
      {[](SfxOptions* o) { o->passwordProtected = true; }, FlagChecksumAfterHeaders | FlagPasswordProtected},
      {[](SfxOptions* o) { o->captionAsTitle = true; }, FlagChecksumAfterHeaders | FlagCaptionAsTitle},
      {[](SfxOptions* o) { o->questionButtons = QuestionYesNo; }, FlagChecksumAfterHeaders | FlagQuestionAsks},
      {[](SfxOptions* o) { o->questionButtons = QuestionOkCancel; },
       FlagChecksumAfterHeaders | FlagQuestionAsks | FlagQuestionOkCancel},
      {[](SfxOptions* o) { o->noArchiverButton = true; }, FlagChecksumAfterHeaders | FlagNoArchiverButton},
      {[](SfxOptions* o) { o->noHelpButton = true; }, FlagChecksumAfterHeaders | FlagNoHelpButton},
      {[](SfxOptions* o) { o->noAboutButton = true; }, FlagChecksumAfterHeaders | FlagNoAboutButton},
      {[](SfxOptions* o) { o->languages = {"de"}; }, FlagChecksumAfterHeaders | FlagLanguages},
      // English alone is the stub's own: nothing is stored.
      {[](SfxOptions* o) { o->languages = {"en"}; }, FlagChecksumAfterHeaders},
  };
  // The default sets only FlagChecksumAfterHeaders, which checksumFromStart clears; an OK-Cancel
  // question sets both FlagQuestionAsks and FlagQuestionOkCancel.
  for (const Case& c : cases) {
    SfxOptions options;
    c.set(&options);
    // Option texts are UTF-8 in every new build.
    EXPECT_EQ(HeaderOf(Build(options)).flags, c.flags | FlagOptionTextsUtf8);
  }
  SfxOptions none;
  none.noChecksum = true;
  // With noChecksum the stored checksum is 0.
  EXPECT_EQ(HeaderOf(Build(none)).imageChecksum, 0u);
}

TEST(SfxBuilder, AnEncryptedEntryMakesItPasswordProtected) {
  TestEntry secret = MakeEntry("secret.txt", "x");
  // Bit 0 of the entry's general-purpose flags marks it encrypted, so this one entry sets the
  // password flag without the option.
  secret.flags = 1;
  secret.rawData = std::vector<uint8_t>(13, 0x42);  // 12-byte header and one byte
  EXPECT_TRUE(HeaderOf(Build(SfxOptions(), MakeZip({secret}))).flags & FlagPasswordProtected);
}

TEST(SfxBuilder, StringsThatDoNotFitAreRefused) {
  struct Case {
    std::string SfxOptions::*field;
    size_t longest;
  } cases[] = {
      {&SfxOptions::defaultFolder, 260},
      {&SfxOptions::question, 513},
      {&SfxOptions::caption, 64},
      {&SfxOptions::infoText, 511},
  };
  for (const Case& c : cases) {
    SfxOptions options;
    // Each string is set at its own limit through a member pointer and accepted, then made one
    // character longer.
    options.*c.field = std::string(c.longest, 'x');
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(BuildSelfExtractor(Stub(), SampleZip(), options, &out, &error)) << error;
    options.*c.field += 'x';
    EXPECT_FALSE(BuildSelfExtractor(Stub(), SampleZip(), options, &out, &error)) << c.longest;
    // The longer string is refused with a "longer than" message.
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;
  }
  SfxOptions tooMuch;
  // Each of the three stays within its own limit, but together they come to 513 + 511 + 260 = 1284
  // characters, and the build is refused with a message naming 1256.
  tooMuch.question = std::string(513, 'q');
  tooMuch.infoText = std::string(511, 'i');
  tooMuch.defaultFolder = std::string(260, 'f');
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_FALSE(BuildSelfExtractor(Stub(), SampleZip(), tooMuch, &out, &error));
  EXPECT_NE(error.find("1256"), std::string::npos) << error;
}

TEST(SfxBuilder, TheSameInputsGiveTheSameBytes) {
  SfxOptions options;
  options.question = "Install?";
  // Two builds from the same options must give identical bytes.
  EXPECT_EQ(Build(options), Build(options));
}

TEST(SfxBuilder, VerifyPassesBuiltFilesAndNamesWhatFailed) {
  // Built files pass verify under both checksum modes.
  for (bool fromStart : {false, true}) {
    SfxOptions options;
    options.checksumFromStart = fromStart;
    EXPECT_EQ(VerifyReport(Build(options)), "OK");
  }
  const std::vector<uint8_t> good = Build(SfxOptions());
  const SfxHeaderRecord h = HeaderOf(good);
  // Code, option strings and a file cut before the archive give the header-corrupt report; a cut
  // or moved end record and a changed PE entry point give the damaged-archive report.
  const std::string corrupt = "Tarvex Self-Extractor header corrupt.  Possible cause:  bad disk or file transfer error";
  const std::string damaged =
      "Zip file is damaged, truncated, or has been changed since it was created.   If you downloaded this file, "
      "try downloading again.";
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>*)> damage;
    std::string report;
  } cases[] = {
      {"a changed code byte", [](auto* f) { (*f)[0x400] ^= 1; }, corrupt},
      {"a changed option string", [&](auto* f) { (*f)[h.infoOffset] ^= 1; }, corrupt},
      {"a file cut before the archive", [&](auto* f) { f->resize(h.archiveStart - 1); }, corrupt},
      {"a file cut inside the archive", [&](auto* f) { f->resize(h.endRecordOffset + 2); }, damaged},
      {"a moved end record", [&](auto* f) { (*f)[h.endRecordOffset] = 'X'; }, damaged},
      {"a changed entry point", [](auto* f) { (*f)[Read32(&(*f)[60]) + 40] ^= 0x10; }, damaged},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy of the good file.
    std::vector<uint8_t> file = good;
    c.damage(&file);
    EXPECT_EQ(VerifyReport(file), c.report) << c.what;
  }
}

// A header whose total size differs from the entries' sizes fails verify even with both
// checksums made again over it, as a careful forger would make them.
TEST(SfxBuilder, VerifyComparesTheHeadersTotalSizeWithTheEntries) {
  // The lies tried fall just below, just above and far above the real total.
  for (int64_t lie : {-12, 1, 0x10000}) {
    std::vector<uint8_t> file = Build(SfxOptions());
    const long at = FindSfxHeader(file, file.size());
    SfxHeaderRecord header = ReadSfxHeader(file, at);
    ASSERT_EQ(header.totalSize, 73000u);
    // The field keeps 32 bits; 73000 - 12 stores 72988.
    header.totalSize = static_cast<DWORD>(73000 + lie);
    WriteSfxHeader(&file, at, header);
    std::string error;
    // The image checksum and the PE checksum are both made again, so only the comparison of the
    // total size with the entries can catch the change.
    ASSERT_TRUE(SealImageChecksum(&file, &error) && SealPeChecksum(&file, &error)) << error;
    EXPECT_EQ(VerifyReport(file), "the header's total size is " + std::to_string(73000 + lie) +
                                      " bytes, but the entries come to 73000: the file was changed after it was built");
  }
}

TEST(SfxBuilder, InfoZipUnzipAcceptsTheOutput) {
  TempDir dir;
  WriteBytes(dir.File("out.exe"), Build(SfxOptions()));
  // timeout 20 bounds the run, and unzip -tq tests the entries quietly, with its output written to
  // a log file.
  std::string command = "timeout 20 unzip -tq " + dir.File("out.exe") + " > " + dir.File("log") + " 2>&1";
  EXPECT_EQ(system(command.c_str()), 0);
  std::vector<uint8_t> log = ReadBytes(dir.File("log"));
  std::string text(log.begin(), log.end());
  // The log must hold no warning and must report no errors.
  EXPECT_EQ(text.find("warning"), std::string::npos) << text;
  EXPECT_NE(text.find("No errors detected"), std::string::npos) << text;
}
