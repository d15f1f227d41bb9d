// The stored catalogue as the stub receives it: both streams inflated with zlib, the offset
// table walked like MessageText does, and both dialog templates parsed back record by
// record, so that a layout fault shows as a wrong size, field or item.
#include "image/catalog_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/catalog_sizes.h"

namespace {
// Byte counts the parser must end at. The main template sits in block 1 from CatalogOffsets[52],
// and the password template sits at the start of its own block. Each is followed by kTrailerSize
// zero bytes up to the inflated length.
const size_t kMainTemplateSize = 642;
const size_t kPasswordTemplateSize = 406;
const size_t kTrailerSize = 8;

// code is zlib's return from the single inflate call, inputLeft is the input it did not consume,
// and output holds only the bytes it wrote.
struct InflateResult {
  int code;
  size_t inputLeft;
  std::vector<uint8_t> output;
};

// One raw inflate call over `length` bytes into a buffer larger than any stored block.
InflateResult InflateRaw(const uint8_t* data, size_t length) {
  // Zero-filled so that zalloc, zfree and opaque are null and zlib uses its own allocator. Window
  // bits of -15 select raw deflate with no zlib or gzip header and a 32 KB window.
  z_stream stream = {};
  EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
  // Twice the stub's block, so a stream that inflates past kCatalogBlockSize still comes back
  // whole and fails on its size rather than being cut at the block's end.
  std::vector<uint8_t> out(2 * kCatalogBlockSize);
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(length);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // One call with Z_FINISH returns Z_STREAM_END only when the final deflate block ends inside the
  // bytes given. Input that stops early gives another code, which the truncation check relies on.
  int code = inflate(&stream, Z_FINISH);
  // Trimmed to what was written, so output.size() is the inflated length the tests compare.
  out.resize(stream.total_out);
  InflateResult result{code, stream.avail_in, out};
  inflateEnd(&stream);
  return result;
}

// Neither helper looks at the return code; the CatalogStreams tests check it once for both
// streams.
std::vector<uint8_t> CatalogBlock() {
  return InflateRaw(CatalogStream1, kCatalogStream1Length).output;
}

std::vector<uint8_t> PasswordBlock() {
  return InflateRaw(PasswordStream, kPasswordStreamLength).output;
}

// The text runs from its offset to the first NUL after it, the way MessageText reads it; id must
// be an index of CatalogOffsets.
std::string MessageTextOf(const std::vector<uint8_t>& block, int id) {
  return reinterpret_cast<const char*>(block.data() + CatalogOffsets[id]);
}

// A template read back from its bytes; `end` is where the last record stops.
struct ParsedControl {
  uint32_t style;
  uint16_t id;
  uint16_t classAtom;  // 0 when the class is given by name
  std::string className;
  std::string text;
};

struct ParsedDialog {
  uint32_t style;
  uint32_t extendedStyle;
  int16_t x, y, cx, cy;
  std::string title;
  uint16_t pointSize;
  std::string typeface;
  std::vector<ParsedControl> controls;
  // The reader's offset just after the last item's creation-data word, with no padding added, so
  // it equals the template's stored size when the layout is right.
  size_t end;
};

// Reads little-endian words from a borrowed vector, which must outlive the reader; the offset only
// ever moves forward.
class TemplateReader {
 public:
  explicit TemplateReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint16_t PeekWord() const {
    // Every read goes through PeekWord, so running past the data throws, and googletest catches
    // the exception and fails the test.
    if (at_ + 2 > bytes_.size()) throw std::runtime_error("template runs past its data");
    // Low byte first: the bytes C4 00 read as 0x00C4.
    return static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
  }
  uint16_t Word() {
    uint16_t value = PeekWord();
    at_ += 2;
    return value;
  }
  uint32_t Dword() {
    uint32_t low = Word();
    // low is read in its own statement because the order in which the operands of | are evaluated
    // is unspecified. The stored bytes C4 00 C8 90 thus read as 0x90C800C4.
    return low | static_cast<uint32_t>(Word()) << 16;
  }
  // A UTF-16 string with its terminator; every character must be ASCII.
  std::string String() {
    std::string text;
    for (uint16_t c = Word(); c != 0; c = Word()) {
      if (c >= 0x80) throw std::runtime_error("non-ASCII character in template");
      text += static_cast<char>(c);
    }
    return text;
  }
  // Rounds up to a multiple of four counted from the vector's start: 34 becomes 36 and 36 stays.
  // The vector must therefore begin where the template begins.
  void AlignToDword() { at_ = (at_ + 3) & ~size_t{3}; }
  // Skip checks no bounds; the next read does.
  void Skip(size_t n) { at_ += n; }
  size_t At() const { return at_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// Reads the header fields in template order, then each item. The font fields are read without
// looking at the style, so both templates must carry a point size and typeface.
ParsedDialog ParseDialogTemplate(const std::vector<uint8_t>& bytes) {
  TemplateReader in(bytes);
  ParsedDialog dialog;
  dialog.style = in.Dword();
  dialog.extendedStyle = in.Dword();
  uint16_t count = in.Word();
  dialog.x = static_cast<int16_t>(in.Word());
  dialog.y = static_cast<int16_t>(in.Word());
  dialog.cx = static_cast<int16_t>(in.Word());
  dialog.cy = static_cast<int16_t>(in.Word());
  // Only zero words are accepted for menu and class; any other form would leave the reader at the
  // wrong place for every later field.
  EXPECT_EQ(in.Word(), 0) << "menu";
  EXPECT_EQ(in.Word(), 0) << "window class";
  dialog.title = in.String();
  dialog.pointSize = in.Word();
  dialog.typeface = in.String();
  // count comes from the header, so a wrong count shows as a wrong end offset or a throw past the
  // data.
  for (uint16_t i = 0; i < count; ++i) {
    // Each item starts on a four-byte boundary; the padding bytes are skipped without being
    // checked.
    in.AlignToDword();
    ParsedControl control;
    control.style = in.Dword();
    EXPECT_EQ(in.Dword(), 0u) << "extended style of item " << i;
    in.Skip(8);  // x, y, cx, cy
    control.id = in.Word();
    // 0xFFFF marks a class given by ordinal: the marker is consumed and the atom follows.
    // Otherwise the class is a name string, as with the meter item.
    if (in.PeekWord() == 0xFFFF) {
      in.Word();
      control.classAtom = in.Word();
    } else {
      control.classAtom = 0;
      control.className = in.String();
    }
    control.text = in.String();
    // No creation data beyond this word is skipped, so the expected zero also keeps the next
    // item's alignment right.
    uint16_t creationData = in.Word();
    EXPECT_EQ(creationData, 0) << "creation data of item " << i;
    dialog.controls.push_back(control);
  }
  dialog.end = in.At();
  return dialog;
}

// Copied from offset 52 to the block's end, trailer included. AlignToDword then counts from the
// template's first byte, and AllZero sees the trailer.
std::vector<uint8_t> MainTemplate() {
  std::vector<uint8_t> block = CatalogBlock();
  return {block.begin() + CatalogOffsets[52], block.end()};
}

// Also true when from is at or past the end, as for an empty range.
bool AllZero(const std::vector<uint8_t>& bytes, size_t from) {
  for (size_t i = from; i < bytes.size(); ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// Predefined class ordinals of dialog items; kByName stands for classAtom 0, a class given by
// name.
const uint16_t kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kByName = 0;

struct ExpectedControl {
  uint16_t id;
  uint16_t classAtom;
  uint32_t style;
  std::string text;
};

// ASSERT_EQ returns only from this helper, skipping the per-item checks when the counts differ.
void ExpectControls(const ParsedDialog& dialog, const std::vector<ExpectedControl>& expected) {
  ASSERT_EQ(dialog.controls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ParsedControl& got = dialog.controls[i];
    EXPECT_EQ(got.id, expected[i].id) << "item " << i;
    EXPECT_EQ(got.classAtom, expected[i].classAtom) << "item " << i;
    EXPECT_EQ(got.style, expected[i].style) << "item " << i;
    EXPECT_EQ(got.text, expected[i].text) << "item " << i;
  }
}
}  // namespace

// Both lengths must be exact. The whole stream must reach Z_STREAM_END with no input left and
// yield the inflated length, while the stream less its last byte must not finish.
TEST(CatalogStreams, EachInflatesToItsLengthFromExactlyItsBytes) {
  struct Case {
    const char* name;
    const uint8_t* stream;
    uint32_t length;
    uint32_t inflated;
  } cases[] = {
      {"stream 1", CatalogStream1, kCatalogStream1Length, kCatalogInflatedLength},
      {"password stream", PasswordStream, kPasswordStreamLength, kPasswordInflatedLength},
  };
  for (const Case& c : cases) {
    InflateResult whole = InflateRaw(c.stream, c.length);
    EXPECT_EQ(whole.code, Z_STREAM_END) << c.name;
    EXPECT_EQ(whole.inputLeft, 0u) << c.name;
    EXPECT_EQ(whole.output.size(), c.inflated) << c.name;
    InflateResult cut = InflateRaw(c.stream, c.length - 1);
    EXPECT_NE(cut.code, Z_STREAM_END) << c.name << " finishes without its last byte";
  }
}

TEST(CatalogStreams, TemplatesHaveTheirSizesAndTrailingZeros) {
  // Block 1 holds the text area, the main template and then the trailer; the password block holds
  // its template and then the trailer.
  EXPECT_EQ(kCatalogInflatedLength, kCatalogTextAreaLength + kMainTemplateSize + kTrailerSize);
  EXPECT_EQ(kPasswordInflatedLength, kPasswordTemplateSize + kTrailerSize);
  EXPECT_EQ(ParseDialogTemplate(MainTemplate()).end, kMainTemplateSize);
  EXPECT_EQ(ParseDialogTemplate(PasswordBlock()).end, kPasswordTemplateSize);
  EXPECT_TRUE(AllZero(MainTemplate(), kMainTemplateSize));
  EXPECT_TRUE(AllZero(PasswordBlock(), kPasswordTemplateSize));
}

TEST(CatalogStreams, FitTheStubsWorkingBlock) {
  // The text area plus the copied main template must fit in the stub's block, and the whole
  // inflated stream must stay at or below kCatalogGuardIndex.
  EXPECT_LE(kCatalogTextAreaLength + kMainTemplateCopySize, kCatalogBlockSize);
  EXPECT_LE(kCatalogInflatedLength, kCatalogGuardIndex);
}

// Each offset is the previous one plus that text's length and its NUL, so a four-character text 0
// would put text 1 at 5. Entry 52 must land on the end of the text area, where the main template
// starts, and entry 53 must be zero.
TEST(CatalogTexts, OffsetTableFollowsTheTexts) {
  std::vector<uint8_t> block = CatalogBlock();
  EXPECT_EQ(CatalogOffsets[0], 0u);
  for (int id = 1; id <= 52; ++id)
    EXPECT_EQ(CatalogOffsets[id], CatalogOffsets[id - 1] + MessageTextOf(block, id - 1).size() + 1)
        << "id " << id;
  EXPECT_EQ(CatalogOffsets[52], kCatalogTextAreaLength);
  EXPECT_EQ(CatalogOffsets[53], 0u);
}

TEST(CatalogTexts, TextAreaIsPlainAscii) {
  std::vector<uint8_t> block = CatalogBlock();
  // NUL terminators pass too, since only bytes at or above 0x80 fail.
  for (size_t i = 0; i < kCatalogTextAreaLength; ++i) EXPECT_LT(block[i], 0x80) << "byte " << i;
}

TEST(CatalogTexts, LookupsGiveTheExactTexts) {
  struct Case {
    int id;
    std::string text;
  } cases[] = {
      {0, "This is an incomplete self-extractor;\nplease re-create the file and try again."},
      {7, "NOAUTO"},
      {9, "AUTO"},
      {15, "Error changing to \"Unzip To\" folder"},
      {18, "\\TEMP"},
      {21, "%d file(s) unzipped successfully"},
      {25, "When &done unzipping open: "},
      {26, ""},
      {30, "ZIP damaged: file %s: Bad CRC %08lx (should be %08lx).  Possible cause: file "
           "transfer error."},
      {36, "Error reading %s.  Possible cause: bad disk or file transfer error."},
      {39, "Zip file is damaged, truncated, or has been changed since it was created.   If "
           "you downloaded this file, try downloading again."},
      {42, "The texts in your language are damaged in this file.\nThe self-extractor goes on in English."},
      {51, "this self-extractor file"},
  };
  // Lookups stop at the first NUL, so id 26's empty text means its offset points straight at a
  // NUL.
  std::vector<uint8_t> block = CatalogBlock();
  for (const Case& c : cases) EXPECT_EQ(MessageTextOf(block, c.id), c.text) << "id " << c.id;
}

TEST(CatalogTexts, FreelyWordedTextsKeepTheirFirstLines) {
  std::vector<uint8_t> block = CatalogBlock();
  const std::string createdBy = "This self-extracting Zip file was created by\n";
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // the given line; the rest is not checked.
  EXPECT_EQ(MessageTextOf(block, 27).rfind("Tarvex not found on your system.\n\n", 0), 0u);
  EXPECT_EQ(MessageTextOf(block, 40).rfind(createdBy, 0), 0u);
  EXPECT_EQ(MessageTextOf(block, 43).rfind(createdBy + "Tarvex Self-Extractor", 0), 0u);
  EXPECT_EQ(MessageTextOf(block, 44), MessageTextOf(block, 43));
}

TEST(CatalogTemplates, MainDialogParsesBackControlByControl) {
  std::vector<uint8_t> block = CatalogBlock();
  // The raw first four bytes at offset 52 are compared, so the stored byte order is checked
  // without relying on the reader's Dword.
  const uint8_t style[] = {0xC4, 0x00, 0xC8, 0x90};
  EXPECT_EQ(0, memcmp(block.data() + CatalogOffsets[52], style, sizeof style));

  ParsedDialog dialog = ParseDialogTemplate(MainTemplate());
  EXPECT_EQ(dialog.style, 0x90C800C4u);
  EXPECT_EQ(dialog.extendedStyle, 0u);
  // Comparing one vector puts all four numbers in a failure message.
  EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.cx, dialog.cy}),
            (std::vector<int>{94, 23, 230, 114}));
  EXPECT_EQ(dialog.title, "");
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.typeface, "MS Sans Serif");
  ExpectControls(dialog, {
                             {101, kStatic, 0x50020080, ""},
                             {105, kStatic, 0x50020000, "Unzip to &folder: "},
                             {106, kEdit, 0x50810080, ""},
                             {115, kButton, 0x50010000, "&Browse..."},
                             {102, kButton, 0x50010003, "&Overwrite files without prompting"},
                             {111, kButton, 0x50010003, ""},
                             {1, kButton, 0x50010001, "&Unzip"},
                             {113, kButton, 0x50010000, "Run &Tarvex"},
                             {2, kButton, 0x50010000, "&Close"},
                             {112, kButton, 0x50010000, "&About"},
                             {104, kButton, 0x50010000, "&Help"},
                             {103, kStatic, 0x50020080, ""},
                             {109, kStatic, 0x50020081, ""},
                             {201, kByName, 0x50800000, ""},
                         });
  ASSERT_EQ(dialog.controls.size(), 14u);
  // ExpectControls only checks that the last item's atom is 0; its class name is checked here.
  EXPECT_EQ(dialog.controls[13].className, "meter");
}

TEST(CatalogTemplates, PasswordDialogParsesBackControlByControl) {
  ParsedDialog dialog = ParseDialogTemplate(PasswordBlock());
  EXPECT_EQ(dialog.style, 0x90C800C4u);
  EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.cx, dialog.cy}),
            (std::vector<int>{71, 71, 186, 76}));
  EXPECT_EQ(dialog.title, "Tarvex Self-Extractor - Password");
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.typeface, "MS Sans Serif");
  ExpectControls(dialog, {
                             {401, kStatic, 0x50020000,
                              "This self-extracting Zip file is password protected.\n\n"
                              "Please type the &password:"},
                             {402, kEdit, 0x508100A0, ""},
                             {1, kButton, 0x50010001, "OK"},
                             {2, kButton, 0x50010000, "Cancel"},
                         });
}
