// Branding: the version texts and the icon put into a program's resources, read back by
// wrestool and icotool; what is not given stays; a program without resources gets them;
// a branded self-extractor still passes verify and unzip, and `info` shows its brand.
#include "builder/pe/branding.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "builder/cli/describe.h"
#include "builder/sfx/image_checksum.h"
#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "builder/sfx/verify_image.h"
#include "builder/pe/version_info.h"
#include "builder/base/utf8.h"
#include "format/le_fields.h"
#include "unit/pe_fixture.h"
#include "unit/test_files.h"
#include "unit/zip_writer.h"

namespace {
// What wrestool extracts from the program: a type's resource as its raw bytes, or for
// an icon group the .ico file it makes from the group and its icons.
std::vector<uint8_t> Extracted(const std::vector<uint8_t>& program, const std::string& arguments) {
  TempDir dir;
  WriteBytes(dir.File("program.exe"), program);
  int status = 0;
  std::string out = CommandOutput("wrestool -x " + arguments + " '" + dir.File("program.exe") + "'", &status);
  EXPECT_EQ(status, 0) << arguments;
  return std::vector<uint8_t>(out.begin(), out.end());
}

std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

// The value of a version string, found in the raw resource by its own rule: the key in
// UTF-16 with its terminator, zeros up to a 4-byte boundary, then the value up to its NUL.
std::u16string VersionText(const std::vector<uint8_t>& raw, const std::u16string& key) {
  const std::string bytes(raw.begin(), raw.end());
  size_t at = bytes.find(Utf16Bytes(key) + std::string(2, '\0'));
  if (at == std::string::npos) return u"(missing)";
  at = (at + 2 * key.size() + 2 + 3) & ~size_t{3};
  std::u16string value;
  for (; at + 1 < bytes.size() && (bytes[at] || bytes[at + 1]); at += 2)
    value += static_cast<char16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  return value;
}

// The fixed info's file and product versions, major first, found by its signature.
std::vector<uint32_t> FixedVersions(const std::vector<uint8_t>& raw) {
  const std::string bytes(raw.begin(), raw.end());
  const size_t at = bytes.find(std::string("\xBD\x04\xEF\xFE", 4));
  if (at == std::string::npos || at + 24 > raw.size()) return {};
  return {Read32(&raw[at + 8]), Read32(&raw[at + 12]), Read32(&raw[at + 16]), Read32(&raw[at + 20])};
}

// wrestool's .ico for the program's icon group, without the zeros it appends (as many as
// the group's size).
std::vector<uint8_t> ExtractedIcon(const std::vector<uint8_t>& program, size_t icoSize) {
  std::vector<uint8_t> ico = Extracted(program, "--type=14");
  EXPECT_GE(ico.size(), icoSize);
  if (ico.size() < icoSize) return ico;
  EXPECT_TRUE(std::all_of(ico.begin() + icoSize, ico.end(), [](uint8_t b) { return b == 0; }));
  ico.resize(icoSize);
  return ico;
}

std::vector<uint8_t> Branded(const BrandingOptions& options, std::vector<uint8_t> program) {
  std::string error;
  EXPECT_TRUE(BrandProgram(options, &program, &error)) << error;
  return program;
}

BrandingOptions AllOptions(const std::vector<IconImage>& icon) {
  BrandingOptions options;
  options.icon = IcoFile(icon);
  options.iconName = "brand.ico";
  options.productName = "Demo Suite";
  options.productVersion = "2.1 beta";
  options.fileVersion = "2.1.0.77";
  options.company = "M\xC3\xBCller & S\xC3\xB8n \xF0\x9D\x84\x9E";  // ü, ø and a character beyond 16 bits
  options.description = "Demo Suite Setup";
  options.copyright = "\xC2\xA9 2026 M\xC3\xBCller";
  options.programName = "demo-setup.exe";
  return options;
}

const std::vector<IconImage> kIcon = {BitmapIcon(16, 32, 1), BitmapIcon(32, 8, 2), PngIcon(48, 3)};
}  // namespace

TEST(Branding, PutsEveryTextAndTheIconIntoTheResources) {
  const std::vector<uint8_t> program = Branded(AllOptions(kIcon), FixtureProgram());
  EXPECT_EQ(ExtractedIcon(program, IcoFile(kIcon).size()), IcoFile(kIcon)) << "wrestool rebuilds the very .ico";

  const std::vector<uint8_t> version = Extracted(program, "--raw --type=16");
  const struct {
    std::u16string key, value;
  } expected[] = {
      {u"ProductName", u"Demo Suite"},          {u"ProductVersion", u"2.1 beta"},
      {u"FileVersion", u"2.1.0.77"},            {u"CompanyName", u"M\u00FCller & S\u00F8n \U0001D11E"},
      {u"FileDescription", u"Demo Suite Setup"}, {u"LegalCopyright", u"\u00A9 2026 M\u00FCller"},
      {u"OriginalFilename", u"demo-setup.exe"},  {u"InternalName", u"demo-setup"},
  };
  for (const auto& e : expected) EXPECT_EQ(VersionText(version, e.key), e.value) << Utf16ToUtf8(e.key);
  EXPECT_EQ(FixedVersions(version), (std::vector<uint32_t>{0x00020001, 0x0000004D, 0x00020001, 0}));

  // The icons the fixture had are gone; its other resources are all still there.
  TempDir dir;
  WriteBytes(dir.File("branded.exe"), program);
  int status = 0;
  const std::string listing = CommandOutput("wrestool -l '" + dir.File("branded.exe") + "'", &status);
  for (const char* kept : {"--type='ARTWORK' --name=7", "--name='NOTES'", "--name='NOTES2'",
                           "--type=10 --name=3 --language=1031", "--type=24 --name=1"})
    EXPECT_NE(listing.find(kept), std::string::npos) << kept << "\n" << listing;
  EXPECT_EQ(listing.find("size=176]"), std::string::npos) << "the fixture's own icon image\n" << listing;
  WriteBytes(dir.File("icon.ico"), Extracted(program, "--type=14"));
  const std::string icons = CommandOutput("icotool -l '" + dir.File("icon.ico") + "'", &status);
  EXPECT_NE(icons.find("--width=48 --height=48 --bit-depth=32"), std::string::npos) << icons;
}

TEST(Branding, KeepsWhatIsNotGiven) {
  BrandingOptions options;
  options.productName = "Only The Name";
  options.programName = "x.exe";
  const std::vector<uint8_t> program = Branded(options, FixtureProgram());
  const std::vector<uint8_t> version = Extracted(program, "--raw --type=16");
  EXPECT_EQ(VersionText(version, u"ProductName"), u"Only The Name");
  EXPECT_EQ(VersionText(version, u"CompanyName"), u"Fixture Makers");
  EXPECT_EQ(VersionText(version, u"ProductVersion"), u"5.6.7.8");
  EXPECT_EQ(FixedVersions(version), (std::vector<uint32_t>{0x00010002, 0x00030004, 0x00050006, 0x00070008}));
  EXPECT_EQ(Extracted(program, "--type=14"), Extracted(FixtureProgram(), "--type=14")) << "the icon stays";
}

// Without a file version both numeric versions follow the product's, not the stub's own.
TEST(Branding, TheNumericFileVersionFollowsTheProductsVersion) {
  BrandingOptions options;
  options.productVersion = "3.4.5 final";
  options.programName = "x.exe";
  const std::vector<uint8_t> version = Extracted(Branded(options, FixtureProgram()), "--raw --type=16");
  EXPECT_EQ(VersionText(version, u"ProductVersion"), u"3.4.5 final");
  EXPECT_EQ(FixedVersions(version), (std::vector<uint32_t>{0x00030004, 0x00050000, 0x00030004, 0x00050000}));
}

TEST(Branding, GivesAProgramWithoutResourcesAVersionAndAnIcon) {
  const std::vector<uint8_t> program = Branded(AllOptions(kIcon), BareFixtureProgram());
  EXPECT_EQ(ExtractedIcon(program, IcoFile(kIcon).size()), IcoFile(kIcon));
  const std::vector<uint8_t> version = Extracted(program, "--raw --type=16");
  EXPECT_EQ(VersionText(version, u"ProductName"), u"Demo Suite");
  EXPECT_EQ(FixedVersions(version), (std::vector<uint32_t>{0x00020001, 0x0000004D, 0x00020001, 0}));
}

TEST(Branding, RefusesABrokenIconWithItsName) {
  BrandingOptions options = AllOptions(kIcon);
  options.icon.resize(60);  // the directory and a little of the first image
  std::vector<uint8_t> program = FixtureProgram();
  std::string error;
  EXPECT_FALSE(BrandProgram(options, &program, &error));
  EXPECT_EQ(error, "brand.ico: image 1 lies outside the file");
  EXPECT_EQ(program, FixtureProgram());
}

TEST(Branding, ReadsADottedVersionAtTheStart) {
  const struct {
    const char* text;
    bool isVersion;
    uint16_t parts[4];
  } cases[] = {
      {"2", true, {2, 0, 0, 0}},
      {"2.1", true, {2, 1, 0, 0}},
      {"1.0.3.7", true, {1, 0, 3, 7}},
      {"2.1 beta", true, {2, 1, 0, 0}},
      {"3.0-rc1", true, {3, 0, 0, 0}},
      {"65535.0.0.65535", true, {65535, 0, 0, 65535}},
      {"65536", false, {}},
      {"1.2.3.4.5", false, {}},
      {"1..2", false, {}},
      {"1.", false, {}},
      {"v2.1", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    uint16_t parts[4] = {9, 9, 9, 9};
    EXPECT_EQ(ParseDottedVersion(c.text, &parts), c.isVersion) << c.text;
    if (!c.isVersion) continue;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(parts[i], c.parts[i]) << c.text << " part " << i;
  }
}

TEST(Branding, ABrandedSelfExtractorPassesVerifyAndUnzip) {
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  std::string error;
  ASSERT_TRUE(BrandProgram(AllOptions(kIcon), &stub, &error)) << error;
  std::vector<uint8_t> out;
  const std::vector<uint8_t> zip = MakeZip({MakeEntry("readme.txt", "read me\n"), MakeEntry("a/b.txt", "b\n", 0)});
  ASSERT_TRUE(BuildSelfExtractor(stub, zip, SfxOptions(), &out, &error)) << error;
  const SfxHeaderRecord header = ReadSfxHeader(out, FindSfxHeader(out, out.size()));
  EXPECT_EQ(header.entryPoint, PeField(out, 16)) << "AddressOfEntryPoint";

  TempDir dir;
  WriteBytes(dir.File("branded.exe"), out);
  std::string report;
  EXPECT_TRUE(VerifySelfExtractor(dir.File("branded.exe"), &report)) << report;
  int status = 0;
  const std::string tested = CommandOutput("unzip -t '" + dir.File("branded.exe") + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << tested;

  std::string text;
  ASSERT_TRUE(DescribeSelfExtractor(out, &text, &error)) << error;
  EXPECT_NE(text.find("ProductName \"Demo Suite\""), std::string::npos) << text;
  EXPECT_NE(text.find("icon              16x16 (32-bit), 32x32 (8-bit), 48x48 (32-bit)\n"), std::string::npos) << text;
}
