// The data is handed to libarchive's streaming ZIP reader behind a local header made for
// it: one entry named "-", not encrypted, with the method, its option bits and the sizes
// the entry records. libarchive's own CRC check is switched off: the caller checks the
// CRC and the size of what comes out. Any warning of libarchive's counts as a failure,
// but the one an empty LZMA entry needs.
#include "builder/zip/method_decode.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

#include "format/le_fields.h"
#include "format/zip_format.h"

namespace {
// Output is read this much at a time.
const size_t kChunk = 64 << 10;
// The general-purpose bits a method defines for itself (LZMA: bit 1, the end marker).
const uint16_t kMethodOptionBits = 0x0006;
const uint16_t kVersionNeeded = 63;  // LZMA, PPMd and the other methods of APPNOTE 6.3

struct NamedMethod {
  uint16_t method;
  const char* name;
};

// APPNOTE 4.4.5: the methods writers are known to use, by name.
const NamedMethod kMethodNames[] = {
    {0, "stored"},     {1, "Shrink"},  {2, "Reduce"},  {3, "Reduce"},      {4, "Reduce"},
    {5, "Reduce"},     {6, "Implode"}, {8, "Deflate"}, {9, "Deflate64"},   {10, "PKWARE DCL Implode"},
    {12, "bzip2"},     {14, "LZMA"},   {18, "IBM TERSE"}, {19, "IBM LZ77"}, {20, "Zstandard (old number)"},
    {93, "Zstandard"}, {94, "MP3"},    {95, "XZ"},     {96, "JPEG"},       {97, "WavPack"},
    {98, "PPMd"},      {99, "AES"},
};

// The made local header: the entry's data follows it.
std::vector<uint8_t> LocalHeaderFor(uint16_t method, uint16_t flags, uint64_t compressedSize, uint64_t recordedSize) {
  const bool zip64 = compressedSize >= 0xFFFFFFFF || recordedSize >= 0xFFFFFFFF;
  std::vector<uint8_t> header(kLocalHeaderSize + 1 + (zip64 ? 20 : 0));
  Write32(&header[0], kLocalHeaderSignature);
  Write16(&header[4], kVersionNeeded);
  Write16(&header[6], static_cast<uint16_t>(flags & kMethodOptionBits));
  Write16(&header[8], method);
  Write16(&header[12], 0x21);  // 1980-01-01
  Write32(&header[18], zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(compressedSize));
  Write32(&header[22], zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(recordedSize));
  Write16(&header[26], 1);
  Write16(&header[28], zip64 ? 20 : 0);
  header[30] = '-';
  if (zip64) {
    Write16(&header[31], kZip64ExtraId);
    Write16(&header[33], 16);
    Write64(&header[35], recordedSize);
    Write64(&header[43], compressedSize);
  }
  return header;
}

// The made header, then the data: what libarchive reads.
struct Input {
  const uint8_t* pieces[2];
  size_t sizes[2];
  int next = 0;
};

la_ssize_t ReadInput(struct archive*, void* opaque, const void** buffer) {
  Input* input = static_cast<Input*>(opaque);
  while (input->next < 2 && input->sizes[input->next] == 0) ++input->next;
  if (input->next == 2) return 0;
  *buffer = input->pieces[input->next];
  // Handed over whole; libarchive takes what a read returns in pieces of its own.
  return static_cast<la_ssize_t>(input->sizes[input->next++]);
}

std::string Reason(struct archive* reader) {
  const char* text = archive_error_string(reader);
  return text ? text : "libarchive gives no reason";
}

// Reads what the entry decodes to. emptyLzma: the made header records one byte for an
// LZMA entry of none (see DecodeMethodData), and the warning about that byte at the end
// of a stream that gave nothing is its clean end.
bool ReadDecoded(struct archive* reader, uint64_t recordedSize, bool emptyLzma, std::vector<uint8_t>* decoded,
                 std::string* error) {
  struct archive_entry* entry = nullptr;
  if (archive_read_next_header(reader, &entry) != ARCHIVE_OK) {
    *error = Reason(reader);
    return false;
  }
  std::vector<uint8_t> chunk(kChunk);
  // Format note: a damaged or crafted stream may decode far past the size its entry
  // records; one byte more is enough to tell, so reading stops there.
  while (decoded->size() <= recordedSize) {
    la_ssize_t got = archive_read_data(reader, chunk.data(), chunk.size());
    if (got == ARCHIVE_WARN && emptyLzma && decoded->empty()) break;
    if (got < 0) {
      *error = Reason(reader);
      return false;
    }
    if (got == 0) break;
    size_t room = static_cast<size_t>(recordedSize + 1 - decoded->size());
    decoded->insert(decoded->end(), chunk.begin(), chunk.begin() + std::min(static_cast<size_t>(got), room));
  }
  return true;
}
}  // namespace

bool IsDecodedByRewrite(uint16_t method) {
  return method == kMethodBzip2 || method == kMethodLzma || method == kMethodZstandard || method == kMethodXz ||
         method == kMethodPpmd;
}

std::string MethodName(uint16_t method) {
  for (const NamedMethod& named : kMethodNames)
    if (named.method == method) return named.name;
  return std::to_string(method);
}

std::string MethodNumberAndName(uint16_t method) {
  std::string name = MethodName(method);
  return name == std::to_string(method) ? name : std::to_string(method) + " (" + name + ")";
}

bool DecodeMethodData(uint16_t method, uint16_t flags, const uint8_t* data, size_t size, uint64_t recordedSize,
                      std::vector<uint8_t>* decoded, std::string* error) {
  decoded->clear();
  // Format note: libarchive lets an LZMA decoder give no more than the recorded size, so
  // for an empty entry it could not run at all; its header records one byte instead.
  const bool emptyLzma = method == kMethodLzma && recordedSize == 0;
  const std::vector<uint8_t> header = LocalHeaderFor(method, flags, size, emptyLzma ? 1 : recordedSize);
  Input input;
  input.pieces[0] = header.data();
  input.sizes[0] = header.size();
  input.pieces[1] = data;
  input.sizes[1] = size;
  struct archive* reader = archive_read_new();
  if (!reader) {
    *error = "out of memory";
    return false;
  }
  bool decodedAll = archive_read_support_format_zip_streamable(reader) == ARCHIVE_OK &&
                    archive_read_set_options(reader, "zip:ignorecrc32") == ARCHIVE_OK &&
                    archive_read_open(reader, &input, nullptr, ReadInput, nullptr) == ARCHIVE_OK;
  if (!decodedAll) *error = Reason(reader);
  decodedAll = decodedAll && ReadDecoded(reader, recordedSize, emptyLzma, decoded, error);
  archive_read_free(reader);
  return decodedAll;
}
