// The report of a build. Names are shown as the Unicode Path field of the stored entry has
// them, so that the terminal shows them in UTF-8 rather than in the target code page.
#include "builder/cli/build_report.h"

#include <stdio.h>

#include <map>

#include "builder/zip/aes_fields.h"
#include "builder/zip/entry_names.h"
#include "builder/zip/method_decode.h"
#include "builder/base/terminal_text.h"
#include "builder/cli/verbosity.h"
#include "format/zip_format.h"

namespace {
// The name the terminal sees: the UTF-8 name from the entry's Unicode Path field when it has one,
// otherwise the stored name as it is, with control characters escaped either way.
std::string ShownName(const ZipEntry& entry) {
  std::string meant = UnicodePathName(entry);
  return EscapeControls(meant.empty() ? entry.name : meant);
}
}  // namespace

void ShowWarnings(const std::string& input, const BuildNotes& notes) {
  for (const std::string& warning : notes.warnings) Warn(input + ": " + warning);
}

// Counts the entries per method in a std::map, so the counts come in the order of the method
// numbers whatever order the entries had; three entries, two of method 12 and one of method 14,
// give "3 entries recompressed to Deflate (2 …, 1 …)".
std::string RecompressedLine(const std::string& input, const std::vector<RecompressedEntry>& recompressed) {
  if (recompressed.empty()) return "";
  std::map<uint16_t, size_t> byMethod;
  for (const RecompressedEntry& entry : recompressed) ++byMethod[entry.method];
  std::string counts;
  for (const auto& [method, count] : byMethod)
    counts += (counts.empty() ? "" : ", ") + std::to_string(count) + " " + MethodName(method);
  return EscapeControls(input) + ": " + std::to_string(recompressed.size()) +
         (recompressed.size() == 1 ? " entry" : " entries") + " recompressed to Deflate (" + counts +
         "), a method the self-extractor decodes";
}

void ShowRecompressed(const std::string& input, const BuildNotes& notes) {
  if (notes.recompressed.empty()) return;
  SayResult(RecompressedLine(input, notes.recompressed));
  for (const RecompressedEntry& entry : notes.recompressed)
    SayDetail("  recompressed from " + MethodName(entry.method) + ": " + EscapeControls(entry.name));
}

// For an AES entry the stored method is only the AES marker, so the real method and the key
// strength are read from its AES extra block; strength 1, 2 and 3 give 64 + 64 × strength = 128,
// 192 and 256.
void ShowEntries(const ZipArchive& archive) {
  for (const ZipEntry& entry : archive.entries) {
    std::string line = "  " + ShownName(entry) + ": " + std::to_string(entry.uncompressedSize) + " bytes, ";
    AesFields aes;
    bool isAes = entry.method == kMethodAes && ReadAesBlock(entry.localExtra, &aes);
    uint16_t method = isAes ? aes.method : entry.method;
    line += method == kMethodStored ? "stored" : "deflated to " + std::to_string(entry.compressedSize);
    if (isAes) line += ", encrypted with AES-" + std::to_string(64 + 64 * aes.strength);
    else if (entry.flags & kFlagEncrypted) line += ", encrypted";
    SayDetail(line);
  }
}

namespace {
const uint32_t kDosFolderAttribute = 0x10;
}  // namespace

// An entry counts as a folder when its name ends in '/' or '\\', or when it has the DOS folder
// attribute and no data; every other entry counts as a file.
std::string SummaryLine(const std::string& output, const ZipArchive& archive, uint64_t bytesOut, double seconds) {
  // Files and folders apart, as verify counts the files it tests.
  uint64_t bytesIn = 0;
  size_t folders = 0;
  for (const ZipEntry& entry : archive.entries) {
    bytesIn += entry.uncompressedSize;
    const bool folder = !entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\');
    if (folder || ((entry.externalAttributes & kDosFolderAttribute) && entry.uncompressedSize == 0)) ++folders;
  }
  char line[192];
  // The ratio is bytes out over bytes in, so 1000 bytes in and 250 out show 25.0%; with no bytes
  // in it shows 0.0% rather than dividing by zero.
  snprintf(line, sizeof line, ": %zu files, %zu folders, %llu bytes in, %llu bytes out (%.1f%%), %.1f s",
           archive.entries.size() - folders, folders, static_cast<unsigned long long>(bytesIn),
           static_cast<unsigned long long>(bytesOut),
           bytesIn ? 100.0 * static_cast<double>(bytesOut) / static_cast<double>(bytesIn) : 0.0, seconds);
  return EscapeControls(output) + line;
}
