// Build-time generator of the stored catalogues: usage `catalog_generator STUB.cc LANGUAGES.cc`.
// STUB.cc holds the stub's English catalogue: the offset table, stream 1 (texts + main
// dialog template), stream 2 (the password dialog's and the overwrite question's templates) and their lengths. LANGUAGES.cc
// holds the builder's language catalogues (image/language_catalog.h: their form), one
// stream each. The same inputs give the same bytes.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "catalog_texts.h"
#include "dialog_template.h"
#include "image/catalog_sizes.h"
#include "image/dialog_controls.h"
#include "image/language_catalog.h"
#include "language_table.h"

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

// --- Language catalogues ------------------------------------------------------------

// The ids every language must translate: the texts the program shows. The others keep
// their English text (keywords, environment names, texts no code shows).
const int kShownTextIds[] = {0,  1,  4,  5,  6,  8,  10, 11, 13, 14, 16, 17, 21, 22, 27, 28, 29,
                             30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 45, 48, 50, 51};
// In a language's catalogue the templates follow the texts, by id: the main dialog at 52,
// the password dialog at 53, the overwrite question at 54.
const int kLanguageIdCount = kCatalogTextCount + 3;

// The "%" conversions of a format, in order: a translation must keep the English ones.
std::string Conversions(const char* text) {
  std::string found;
  for (const char* c = text; *c; ++c) {
    if (*c != '%') continue;
    ++c;
    while (*c && !((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '%')) found += *c++;
    if (*c == 'l') found += *c++;
    if (!*c) break;
    found += *c;
    found += ' ';
  }
  return found;
}

const char* TranslatedTextOf(const LanguageTable& table, int id) {
  const char* found = nullptr;
  for (const TranslatedText& text : table.texts) {
    if (text.id != id) continue;
    if (found) Fatal(std::string(table.code) + ": text " + std::to_string(id) + " is given twice");
    found = text.text;
  }
  return found;
}

const char* TranslatedControlOf(const LanguageTable& table, DialogKind dialog, int controlId) {
  for (const TranslatedControl& control : table.controls)
    if (control.dialog == dialog && control.controlId == controlId) return control.text;
  return nullptr;
}

// The English dialog in the language: every text that is not empty translated (English
// keeps its own), the button column widened by the language's extra width.
DialogDefinition TranslateDialog(const LanguageTable& table, DialogKind kind) {
  const bool english = table.texts.empty() && table.controls.empty();
  DialogDefinition dialog = kind == kMainDialog       ? MainDialogDefinition
                            : kind == kPasswordDialog ? PasswordDialogDefinition
                                                      : OverwriteDialogDefinition;
  static const char* const kNames[] = {"main dialog", "password dialog", "overwrite question"};
  const int extra = table.extraWidth;
  auto translate = [&](const char* english_text, int controlId) {
    if (english || !*english_text) return english_text;
    const char* text = TranslatedControlOf(table, kind, controlId);
    if (!text)
      Fatal(std::string(table.code) + ": control " + std::to_string(controlId) + " of the " + kNames[kind] +
            " is not translated");
    return text;
  };
  // The overwrite question's title is the product's name, which stays as it is.
  if (kind != kOverwriteDialog) dialog.title = translate(dialog.title, 0);
  for (DialogControl& control : dialog.controls) {
    control.text = translate(control.text, control.id);
    if (kind == kMainDialog) {
      // The button column moves right and widens; Browse and the labels on the left
      // widen; the status band spans the whole dialog.
      if (control.x >= 170) control.x += extra;
      if (control.id == IDC_STATUS || control.id == IDC_METER) control.cx += extra;
      if (control.id != IDC_FOLDER) control.cx += extra;
    } else if (kind == kOverwriteDialog) {
      // Five buttons in a row: the labels are written to fit them.
    } else if (control.controlClass.atom == kButtonClass.atom) {
      // OK keeps its left edge, Cancel moves right: both widen, the margins stay.
      if (control.id == 2) control.x += extra;
      control.cx += extra;
    } else {
      control.cx += 2 * extra;
    }
  }
  if (kind != kOverwriteDialog) dialog.cx += 2 * extra;
  return dialog;
}

void PutField(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Header, offsets, texts, templates and the zero room behind them (language_catalog.h).
std::vector<uint8_t> BuildLanguageBlock(const LanguageTable& table) {
  const size_t tableEnd = kLanguageHeaderSize + 4 * kLanguageIdCount;
  std::vector<uint8_t> block(tableEnd, 0);
  PutField(&block, 0, kLanguageIdCount);
  PutField(&block, 4, static_cast<uint32_t>(tableEnd));
  for (int id : kShownTextIds)
    if (!TranslatedTextOf(table, id) && !table.texts.empty())
      Fatal(std::string(table.code) + ": text " + std::to_string(id) + " is not translated");
  for (int id = 0; id < kCatalogTextCount; ++id) {
    const char* english = CatalogTexts[id].text;
    const char* text = TranslatedTextOf(table, id);
    if (!text) text = english;
    if (Conversions(text) != Conversions(english))
      Fatal(std::string(table.code) + ": text " + std::to_string(id) + " has the conversions \"" + Conversions(text) +
            "\", English \"" + Conversions(english) + "\"");
    PutField(&block, kLanguageHeaderSize + 4 * id, static_cast<uint32_t>(block.size()));
    block.insert(block.end(), text, text + strlen(text) + 1);
  }
  PutField(&block, 8, static_cast<uint32_t>(block.size()));
  const DialogKind kinds[] = {kMainDialog, kPasswordDialog, kOverwriteDialog};
  // The largest copy the stub takes of each: the main dialog's, the password block, and
  // what follows the overwrite question's place in that block.
  const size_t copies[] = {kMainTemplateCopySize, kPasswordBlockSize, kPasswordBlockSize - kOverwriteTemplateOffset};
  for (int i = 0; i < 3; ++i) {
    PutField(&block, kLanguageHeaderSize + 4 * (kCatalogTextCount + i), static_cast<uint32_t>(block.size()));
    std::vector<uint8_t> bytes = BuildTemplateData(TranslateDialog(table, kinds[i]), table.code);
    if (bytes.size() > copies[i])
      Fatal(std::string(table.code) + ": a dialog template is longer than its copy");
    block.insert(block.end(), bytes.begin(), bytes.end());
  }
  block.resize(block.size() + kTemplateCopyRoom, 0);
  if (block.size() > kLongestLanguageBlock) Fatal(std::string(table.code) + ": the catalogue is too long");
  return block;
}

std::string FormatLanguageSource() {
  std::string out =
      "// Generated by tools/catalog/catalog_generator from the language tables in\n"
      "// tools/catalog/languages; not edited by hand. Each stream is raw Deflate.\n"
      "#include <stddef.h>\n"
      "#include <stdint.h>\n\n"
      "#include \"builder/sfx/stored_languages.h\"\n\n"
      "namespace {\n";
  std::string table = "}  // namespace\n\nextern const StoredLanguage StoredLanguageTable[] = {\n";
  for (const LanguageTable* language : LanguageTables()) {
    std::string name = "Stream_" + std::string(language->code);
    for (char& c : name)
      if (c == '-') c = '_';
    const bool builtIn = language == LanguageTables().front();
    std::vector<uint8_t> block, stream;
    if (!builtIn) {
      block = BuildLanguageBlock(*language);
      stream = CompressSmallest(block);
      out += "const uint8_t " + name + "[" + std::to_string(stream.size()) + "] = {";
      for (size_t i = 0; i < stream.size(); ++i) {
        char hex[8];
        snprintf(hex, sizeof hex, "0x%02x,", stream[i]);
        out += (i % 16 == 0) ? "\n    " : " ";
        out += hex;
      }
      out += "\n};\n\n";
    } else {
      // English is the stub's own catalogue; its blocks are checked all the same.
      BuildLanguageBlock(*language);
    }
    char id[8];
    snprintf(id, sizeof id, "0x%04x", language->languageId);
    uint32_t crc = static_cast<uint32_t>(crc32(0, block.data(), static_cast<uInt>(block.size())));
    table += "    {\"" + std::string(language->code) + "\", " + id + ", \"" + language->name + "\", " +
             (builtIn ? "nullptr" : name) + ", " + std::to_string(stream.size()) + ", " +
             std::to_string(block.size()) + ", " + std::to_string(crc) + "u},\n";
  }
  out += table + "};\n\nextern const size_t kStoredLanguageCount = " + std::to_string(LanguageTables().size()) +
         ";\n";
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
  if (argc != 3) {
    fprintf(stderr, "usage: catalog_generator STUB.cc LANGUAGES.cc\n");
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
  WriteFileAtomically(argv[1],
                      FormatSource(offsets, textAreaLength, block1, stream1, block2, stream2));
  WriteFileAtomically(argv[2], FormatLanguageSource());
  return 0;
}
