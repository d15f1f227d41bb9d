// The stub's own resources and PE flags, read back by readers of their own (wrestool
// and icotool): the manifest that keeps Windows from elevating or scaling the program,
// the icon at 16, 24, 32 and 48 pixels in smooth true colour, the version texts, and the NO_SEH flag.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "builder/sfx/stub_image.h"
#include "unit/test_files.h"

namespace {
// The standard output of a command, bounded in time; "" when it failed.
std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(("timeout 60 " + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  return pclose(pipe) == 0 ? output : std::string();
}

// The UTF-16LE text of a resource read as bytes, narrowed where it is ASCII.
std::string Narrowed(const std::string& utf16) {
  std::string text;
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) text += utf16[i + 1] == 0 ? utf16[i] : '?';
  return text;
}

// The value that follows a key of the version texts (after the key's terminator and
// the padding to four bytes), up to its own terminator; "" when the key is missing.
std::string VersionText(const std::string& narrowed, const std::string& key) {
  size_t at = narrowed.find(key + '\0');
  if (at == std::string::npos) return "";
  at = narrowed.find_first_not_of('\0', at + key.size());
  return at == std::string::npos ? "" : narrowed.substr(at, narrowed.find('\0', at) - at);
}

class StubResources : public ::testing::Test {
 protected:
  void SetUp() override {
    stub_ = dir_.File("stub.exe");
    WriteBytes(stub_, std::vector<uint8_t>(StubImage, StubImage + StubImageSize));
  }
  TempDir dir_;
  std::string stub_;
};

TEST_F(StubResources, ManifestRunsAsInvokerOnEverySystemSinceVistaAndIsDpiAware) {
  std::string manifest = CommandOutput("wrestool -x --raw -t 24 -n 1 " + stub_);
  ASSERT_FALSE(manifest.empty());
  for (const char* part : {
           "level=\"asInvoker\"", "uiAccess=\"false\"",
           "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
           ">true</dpiAware>"})
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST_F(StubResources, IconHasSmoothTrueColourImagesOf16To48Pixels) {
  std::string icon = dir_.File("icon.ico");
  ASSERT_EQ(system(("timeout 60 wrestool -x -t 14 -o " + icon + " " + stub_ + " >/dev/null 2>&1").c_str()), 0);
  std::string list = CommandOutput("icotool -l " + icon);
  for (const char* size : {"16", "24", "32", "48"})
    EXPECT_NE(list.find("--width=" + std::string(size) + " --height=" + size + " --bit-depth=32"), std::string::npos)
        << size << " in\n" << list;
  // Each image decodes (netpbm's reader, not ours) to RGBA pixels with smooth edges: alpha
  // values between clear and opaque, and many more colours than a 16-colour palette.
  std::string images = dir_.File("images");
  ASSERT_EQ(system(("mkdir " + images + " && timeout 60 icotool -x -o " + images + " " + icon).c_str()), 0);
  std::string names = CommandOutput("ls " + images);
  ASSERT_EQ(std::count(names.begin(), names.end(), '\n'), 4) << names;
  for (size_t at = 0; at < names.size(); at = names.find('\n', at) + 1) {
    const std::string name = names.substr(at, names.find('\n', at) - at);
    const std::string pam = CommandOutput("pngtopam -alphapam " + images + "/" + name);
    const size_t pixelsAt = pam.find("ENDHDR\n");
    ASSERT_NE(pixelsAt, std::string::npos) << name;
    ASSERT_NE(pam.find("TUPLTYPE RGB_ALPHA"), std::string::npos) << name;
    std::set<uint32_t> colours;
    int partlyClear = 0;
    for (size_t p = pixelsAt + 7; p + 4 <= pam.size(); p += 4) {
      const uint8_t alpha = static_cast<uint8_t>(pam[p + 3]);
      if (alpha > 0 && alpha < 255) ++partlyClear;
      if (alpha == 255)
        colours.insert(static_cast<uint8_t>(pam[p]) << 16 | static_cast<uint8_t>(pam[p + 1]) << 8 |
                       static_cast<uint8_t>(pam[p + 2]));
    }
    EXPECT_GT(partlyClear, 8) << name;
    EXPECT_GT(colours.size(), 16u) << name;
  }
}

TEST_F(StubResources, VersionInformationNamesTheProductAndItsVersion) {
  std::string version = Narrowed(CommandOutput("wrestool -x --raw -t 16 -n 1 " + stub_));
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(VersionText(version, "ProductName"), "Tarvex Self-Extractor");
  EXPECT_EQ(VersionText(version, "FileDescription"), "Tarvex Self-Extractor");
  EXPECT_EQ(VersionText(version, "FileVersion"), TARVEX_PROJECT_VERSION);
  EXPECT_EQ(VersionText(version, "ProductVersion"), TARVEX_PROJECT_VERSION);
}

TEST_F(StubResources, ImageDeclaresItUsesNoStructuredExceptionHandlers) {
  ASSERT_GT(StubImageSize, 0x40u);
  uint32_t peHeader = StubImage[60] | StubImage[61] << 8 | StubImage[62] << 16 | StubImage[63] << 24;
  ASSERT_LT(peHeader + 72u, StubImageSize);
  // DllCharacteristics: 70 bytes into the optional header, which begins 24 bytes in.
  unsigned characteristics = StubImage[peHeader + 24 + 70] | StubImage[peHeader + 24 + 71] << 8;
  EXPECT_NE(characteristics & 0x0400, 0u) << "NO_SEH";
  EXPECT_NE(characteristics & 0x0040, 0u) << "DYNAMIC_BASE";
  EXPECT_NE(characteristics & 0x0100, 0u) << "NX_COMPAT";
}
}  // namespace

// The finished layout, read by the toolchain's own PE reader: the headers in one 512-byte
// file step, the import tables found through the import directory inside the read-only
// data, and only the four system libraries imported.
TEST_F(StubResources, ImportsAreFoundThroughTheImportDirectoryOfTheTightLayout) {
  std::string headers = CommandOutput("i686-w64-mingw32-objdump -p " + stub_);
  ASSERT_FALSE(headers.empty());
  EXPECT_NE(headers.find("SizeOfHeaders\t\t00000200"), std::string::npos);
  std::set<std::string> libraries;
  for (size_t at = headers.find("DLL Name: "); at != std::string::npos; at = headers.find("DLL Name: ", at + 1)) {
    size_t from = at + 10;
    libraries.insert(headers.substr(from, headers.find('\n', from) - from));
  }
  EXPECT_EQ(libraries, (std::set<std::string>{"ADVAPI32.dll", "GDI32.dll", "KERNEL32.dll", "USER32.dll"}));
  EXPECT_NE(headers.find(" GetProcAddress\n"), std::string::npos) << "the import names are read";
}
