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
// A program of PE headers only, whose second section is empty and sits where a new resource
// section would go (found by fuzzing): the new resources would have no place of their own,
// so branding refuses it rather than write a program whose resources do not read back.
TEST(Branding, RefusesAProgramWhoseSectionsLeaveTheResourcesNoPlace) {
  const std::pair<int, uint8_t> nonZero[] = {
      {0, 0x4d}, {1, 0x5a}, {2, 0x90}, {4, 0x03}, {8, 0x04}, {12, 0xff}, {13, 0xff}, {16, 0xb8}, {19, 0x01}, {25,
      0x0e}, {26, 0x17}, {36, 0x07}, {60, 0x40}, {64, 0x50}, {65, 0x45}, {68, 0x4c}, {69, 0x37}, {70, 0x02}, {84,
      0xe0}, {86, 0x0e}, {87, 0x03}, {88, 0x0b}, {89, 0x01}, {90, 0x02}, {91, 0x28}, {93, 0x8c}, {97, 0x3d}, {101,
      0x7c}, {104, 0x34}, {105, 0x10}, {109, 0x10}, {118, 0x40}, {121, 0x10}, {125, 0x02}, {128, 0x04}, {136, 0x04},
      {138, 0xa6}, {145, 0x70}, {146, 0x01}, {149, 0x02}, {152, 0x52}, {153, 0x3c}, {154, 0x01}, {156, 0x02}, {158,
      0x40}, {159, 0x05}, {162, 0x20}, {165, 0x10}, {170, 0x10}, {173, 0x10}, {180, 0x10}, {191, 0x4d}, {192, 0x5a},
      {193, 0x90}, {195, 0x03}, {196, 0x03}, {204, 0xff}, {207, 0xb8}, {215, 0x40}, {227, 0x10}, {238, 0x4d}, {239,
      0x5a}, {240, 0x90}, {242, 0x03}, {246, 0x04}, {250, 0xff}, {251, 0xff}, {254, 0xb8}, {256, 0x34}, {257, 0x10},
      {261, 0x10}, {270, 0x40}, {273, 0x10}, {277, 0x02}, {280, 0x04}, {288, 0x04}, {290, 0xa6}, {297, 0x70}, {298,
      0x01}, {301, 0x02}, {304, 0x52}, {305, 0x3c}, {306, 0x01}, {308, 0x02}, {310, 0x40}, {311, 0x05}, {314, 0x20},
      {317, 0x10}, {322, 0x10}, {325, 0x10}, {332, 0x10}, {343, 0x4d}, {344, 0x5a}, {345, 0x90}, {347, 0x03}, {351,
      0x04}, {355, 0xff}, {356, 0xff}, {359, 0xb8}, {367, 0x40}, {379, 0x10}, {390, 0x4d}, {391, 0x5a}, {392, 0x90},
      {394, 0x03}, {398, 0x04}, {402, 0xff}, {403, 0xff}, {406, 0xb8}, {414, 0x40}, {420, 0x5e}, {421, 0x5f}, {422,
      0x5d}, {423, 0xc3}, {424, 0x90}, {425, 0x90}, {426, 0x83}, {497, 0xec}, {498, 0x10}, {499, 0x89}, {500, 0x24},
      {501, 0x4c}, {502, 0x8b}, {503, 0x0c}, {504, 0x44}, {505, 0xa0}, {506, 0x40}, {507, 0x24}, {508, 0x41}, {509,
      0x45}, {510, 0x41}, {511, 0x01}};
  std::vector<uint8_t> program(512, 0);
  for (const auto& [at, value] : nonZero) program[at] = value;
  const std::vector<uint8_t> before = program;
  BrandingOptions options;
  options.productName = "Fuzz";
  std::string error;
  EXPECT_FALSE(BrandProgram(options, &program, &error));
  EXPECT_NE(error.find("do not read back"), std::string::npos) << error;
  EXPECT_EQ(program, before);
}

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
