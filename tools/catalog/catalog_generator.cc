// Build-time generator of the stub's stored catalogue: usage `catalog_generator OUTPUT`.
// Writes one C++ source with the offset table, stream 1 (texts + main dialog template),
// stream 2 (the password dialog's and the overwrite question's templates) and their
// lengths. The same inputs give the same bytes.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "catalog_texts.h"
#include "dialog_template.h"
#include "image/catalog_sizes.h"

namespace {
const size_t kCatalogBlockLength = kCatalogBlockSize;
const size_t kCatalogGuardLength = kCatalogGuardIndex;
const size_t kMainDialogCopyLength = kMainTemplateCopySize;
const size_t kPasswordBlockLength = kPasswordBlockSize;
const size_t kOverwriteTemplateStart = kOverwriteTemplateOffset;
// Zero bytes that follow each template inside its stream.
const size_t kTemplateTrailerLength = 8;
const int kOffsetCount = kCatalogTextCount + 2;  // ids 0..52, then a zero

[[noreturn]] void Fatal(const std::string& message) {
  fprintf(stderr, "catalog_generator: %s\n", message.c_str());
  exit(1);
}

// The texts one after the other, each with its zero byte; offsets[id] is where text id
// starts, and offsets[52] (the template's offset) is the length of the whole area.
std::vector<uint8_t> BuildTextArea(std::vector<uint32_t>* offsets) {
  std::vector<uint8_t> area;
  for (int id = 0; id < kCatalogTextCount; ++id) {
    const CatalogText& entry = CatalogTexts[id];
    if (entry.id != id || entry.text == nullptr)
      Fatal("text table entry " + std::to_string(id) + " is out of order");
    offsets->push_back(static_cast<uint32_t>(area.size()));
    for (const char* c = entry.text; *c; ++c) {
      // Stored in the OEM character set; plain ASCII is the same there and in ANSI.
      if (static_cast<unsigned char>(*c) >= 0x80)
        Fatal("text " + std::to_string(id) + " holds a byte above 0x7F");
      area.push_back(static_cast<uint8_t>(*c));
    }
    area.push_back(0);
  }
  offsets->push_back(static_cast<uint32_t>(area.size()));
  offsets->push_back(0);
  return area;
}

std::vector<uint8_t> BuildTemplateData(const DialogDefinition& dialog, const char* name) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!BuildDialogTemplate(dialog, &bytes, &error)) Fatal(std::string(name) + ": " + error);
  bytes.resize(bytes.size() + kTemplateTrailerLength, 0);
  return bytes;
}

std::vector<uint8_t> DeflateRaw(const std::vector<uint8_t>& data, int memLevel, int strategy) {
  z_stream stream = {};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, memLevel, strategy) != Z_OK)
    Fatal("deflateInit2 failed");
  std::vector<uint8_t> out(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) Fatal("deflate did not finish");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Tries every strategy and memory level at level 9 in a fixed order and keeps the first
// smallest stream, so the choice does not depend on anything but the input.
std::vector<uint8_t> CompressSmallest(const std::vector<uint8_t>& data) {
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, Z_HUFFMAN_ONLY, Z_FIXED};
  std::vector<uint8_t> best;
  for (int strategy : strategies) {
    for (int memLevel = 9; memLevel >= 1; --memLevel) {
      std::vector<uint8_t> candidate = DeflateRaw(data, memLevel, strategy);
      if (best.empty() || candidate.size() < best.size()) best = candidate;
    }
  }
  return best;
}

void CheckLayout(size_t textAreaLength, size_t block1Length, size_t passwordLength, size_t smallDialogsLength) {
  if (textAreaLength + kMainDialogCopyLength > kCatalogBlockLength)
    Fatal("the texts leave less than 1024 bytes for the main dialog copy");
  if (block1Length > kCatalogGuardLength) Fatal("the catalogue reaches the guard bytes");
  if (block1Length - textAreaLength > kMainDialogCopyLength)
    Fatal("the main dialog template is longer than its 1024-byte copy");
  if (passwordLength > kOverwriteTemplateStart)
    Fatal("the password dialog template reaches the overwrite question's");
  if (smallDialogsLength > kPasswordBlockLength) Fatal("the small dialogs' templates are longer than their block");
}

void AppendBytes(std::string* out, const char* name, const std::vector<uint8_t>& bytes) {
  *out += "extern const uint8_t " + std::string(name) + "[" + std::to_string(bytes.size()) +
          "] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    char hex[8];
    snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
    *out += (i % 16 == 0) ? "\n    " : " ";
    *out += hex;
  }
  *out += "\n};\n\n";
}

void AppendLength(std::string* out, const char* name, size_t value) {
  *out += "extern const uint32_t " + std::string(name) + " = " + std::to_string(value) + ";\n";
}

std::string FormatSource(const std::vector<uint32_t>& offsets, size_t textAreaLength,
                         const std::vector<uint8_t>& block1, const std::vector<uint8_t>& stream1,
                         const std::vector<uint8_t>& block2, const std::vector<uint8_t>& stream2) {
  std::string out =
      "// Generated by tools/catalog/catalog_generator from the texts and dialog tables in\n"
      "// tools/catalog; not edited by hand. Streams are raw Deflate; offsets count from the\n"
      "// start of the inflated catalogue block.\n"
      "#include <stddef.h>\n"
      "#include <stdint.h>\n\n"
      "#include \"image/catalog_data.h\"\n\n"
      "// Offsets of MessageId 0..52, then a zero.\n"
      "extern const uint32_t CatalogOffsets[" + std::to_string(offsets.size()) + "] = {";
  for (size_t i = 0; i < offsets.size(); ++i) {
    out += (i % 8 == 0) ? "\n    " : " ";
    out += std::to_string(offsets[i]) + ",";
  }
  out += "\n};\n\n";
  out += "// The texts, then the main dialog template and 8 zero bytes.\n";
  AppendBytes(&out, "CatalogStream1", stream1);
  out += "// The password dialog template, zero bytes, the overwrite question's template and 8 zero bytes.\n";
  AppendBytes(&out, "PasswordStream", stream2);
  AppendLength(&out, "kCatalogStream1Length", stream1.size());
  AppendLength(&out, "kCatalogInflatedLength", block1.size());
  AppendLength(&out, "kCatalogTextAreaLength", textAreaLength);
  AppendLength(&out, "kPasswordStreamLength", stream2.size());
  AppendLength(&out, "kPasswordInflatedLength", block2.size());
  return out;
}

void WriteFileAtomically(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  FILE* file = fopen(temporary.c_str(), "wb");
  if (!file) Fatal("cannot create " + temporary);
  bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  if (fclose(file) != 0 || !written) Fatal("cannot write " + temporary);
  if (rename(temporary.c_str(), path.c_str()) != 0) Fatal("cannot replace " + path);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: catalog_generator OUTPUT.cc\n");
    return 2;
  }
  std::vector<uint32_t> offsets;
  std::vector<uint8_t> block1 = BuildTextArea(&offsets);
  const size_t textAreaLength = block1.size();
  std::vector<uint8_t> mainTemplate = BuildTemplateData(MainDialogDefinition, "main dialog");
  block1.insert(block1.end(), mainTemplate.begin(), mainTemplate.end());
  std::vector<uint8_t> block2 = BuildTemplateData(PasswordDialogDefinition, "password dialog");
  const size_t passwordLength = block2.size();
  if (passwordLength <= kOverwriteTemplateStart) block2.resize(kOverwriteTemplateStart, 0);
  std::vector<uint8_t> overwrite = BuildTemplateData(OverwriteDialogDefinition, "overwrite question");
  block2.insert(block2.end(), overwrite.begin(), overwrite.end());
  CheckLayout(textAreaLength, block1.size(), passwordLength, block2.size());
  if (offsets.size() != static_cast<size_t>(kOffsetCount)) Fatal("offset table has a wrong size");

  std::vector<uint8_t> stream1 = CompressSmallest(block1);
  std::vector<uint8_t> stream2 = CompressSmallest(block2);
  WriteFileAtomically(argv[1], FormatSource(offsets, textAreaLength, block1, stream1, block2, stream2));
  return 0;
}
