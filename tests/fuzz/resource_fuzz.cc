// libFuzzer target: the readers of what a branded program and an .ico file hold, over any
// bytes. The bytes are taken as a program file (its resources read, laid out again and
// read back), as a resource section, as a version resource and as an .ico file. Beyond
// the sanitizers' checks it requires that a tree that reads lays out into one that reads
// back the same.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "builder/pe/branding.h"
#include "builder/pe/icon_file.h"
#include "builder/pe/resource_tree.h"
#include "builder/pe/version_info.h"

namespace {
const uint32_t kSectionAddress = 0x6000;

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "resource_fuzz: %s\n", what);
  abort();
}

void CheckSection(const std::vector<uint8_t>& bytes) {
  ResourceTree tree, again;
  std::string error;
  if (!ReadResourceTree(bytes, kSectionAddress, &tree, &error)) return;
  const std::vector<uint8_t> laidOut = LayOutResourceTree(tree, kSectionAddress);
  Require(ReadResourceTree(laidOut, kSectionAddress, &again, &error), "a laid-out tree does not read back");
  Require(LayOutResourceTree(again, kSectionAddress) == laidOut, "a laid-out tree lays out differently again");
}

void CheckVersion(const std::vector<uint8_t>& bytes) {
  VersionBlock root, again;
  std::vector<uint8_t> written;
  std::string error;
  if (!ReadVersionBlock(bytes, &root, &error) || !WriteVersionBlock(root, &written, &error)) return;
  Require(ReadVersionBlock(written, &again, &error), "a written version resource does not read back");
  VersionStrings(again);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  CheckSection(bytes);
  CheckVersion(bytes);
  std::vector<IconImage> images;
  std::string error;
  ReadIconFile(bytes, &images, &error);
  std::vector<IconGroupEntry> entries;
  ReadIconGroup(bytes, &entries, &error);
  SummarizeResources(bytes);
  BrandingOptions options;
  options.productName = "Fuzz";
  std::vector<uint8_t> program = bytes;
  if (BrandProgram(options, &program, &error)) Require(!SummarizeResources(program).versionStrings.empty(), "no brand");
  return 0;
}
