// Reading and writing VS_VERSIONINFO blocks.
//
// Format note: a block is its length (with its children), the length of its value (in
// UTF-16 units for text, in bytes otherwise), its type (1 text, 0 binary), its key as
// NUL-terminated UTF-16, padding to 4 bytes, the value, padding to 4, then the children,
// each starting on a 4-byte boundary. The root's value is the 52-byte VS_FIXEDFILEINFO.
#include "builder/pe/version_info.h"

#include "builder/base/utf8.h"
#include "format/le_fields.h"

namespace {
// Every block opens with three 16-bit fields: its total length, its value length and its type.
const size_t kBlockHeader = 6;
// ReadVersionBlock starts the root at depth 1. A block nested more than three levels under the
// root is refused, which bounds ReadBlock's recursion.
const int kDeepest = 4;  // root, StringFileInfo, a string table, a string
const uint32_t kFixedSignature = 0xFEEF04BD;
const size_t kFixedInfoLength = 52;
// These are byte offsets in the fixed info of each version's two 32-bit words. The most
// significant word comes first.
const size_t kFileVersionField = 8;
const size_t kProductVersionField = 16;

// Rounds up to a multiple of 4: 5, 6 and 7 give 8, and 8 stays 8.
size_t Align4(size_t value) { return (value + 3) & ~size_t{3}; }

bool Refuse(const std::string& reason, std::string* error) {
  *error = "the version resource is malformed: " + reason;
  return false;
}

// Parses the block starting at `at` into *block and recurses into its children. `end` is the
// parent's end, and every field is checked against it or against the block's own end before its
// bytes are read.
bool ReadBlock(const std::vector<uint8_t>& data, size_t at, size_t end, int depth, VersionBlock* block,
               std::string* error) {
  if (depth > kDeepest) return Refuse("blocks nested too deep", error);
  // The test is written as end - at so that it cannot wrap when at lies past end.
  if (at > end || end - at < kBlockHeader) return Refuse("a block runs past its parent", error);
  const size_t length = Read16(&data[at]), valueLength = Read16(&data[at + 2]);
  block->isText = Read16(&data[at + 4]) == 1;
  // A length under the header would end the block before its key. A length past the parent would
  // read into the next sibling's bytes.
  if (length < kBlockHeader || length > end - at) return Refuse("a block's length does not fit its parent", error);
  const size_t blockEnd = at + length;
  size_t p = at + kBlockHeader;
  // The key is read one UTF-16 unit at a time up to its zero unit, which must lie inside the
  // block.
  for (;; p += 2) {
    if (p + 2 > blockEnd) return Refuse("a key has no terminator", error);
    const char16_t c = static_cast<char16_t>(Read16(&data[p]));
    if (c == 0) break;
    block->key.push_back(c);
  }
  // Skips the terminator and pads to 4. A block that ends right after its key has its padding
  // beyond blockEnd, so p is clamped instead of refused.
  p = Align4(p + 2);
  if (p > blockEnd) p = blockEnd;
  // A text value length counts UTF-16 units, so a valueLength of 5 on a text block means 10 bytes.
  const size_t valueBytes = block->isText ? 2 * valueLength : valueLength;
  if (valueBytes > blockEnd - p) return Refuse("a value runs past its block", error);
  block->value.assign(data.begin() + p, data.begin() + p + valueBytes);
  // Children start on 4-byte boundaries after the value. Fewer than six bytes left is padding and
  // ends the loop. The recursive call has already checked the child's length against blockEnd
  // before p advances by it.
  for (p = Align4(p + valueBytes); p + kBlockHeader <= blockEnd;) {
    VersionBlock child;
    if (!ReadBlock(data, p, blockEnd, depth + 1, &child, error)) return false;
    p = Align4(p + Read16(&data[p]));
    block->children.push_back(child);
  }
  return true;
}

void Pad4(std::vector<uint8_t>* out) { out->resize(Align4(out->size()), 0); }

void Append16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

// The header is reserved as zeros and filled in last, once the length covering the key, value and
// all children is known.
bool WriteBlock(const VersionBlock& block, std::vector<uint8_t>* out, std::string* error) {
  const size_t start = out->size();
  out->resize(start + kBlockHeader, 0);
  for (char16_t c : block.key) Append16(out, c);
  Append16(out, 0);
  Pad4(out);
  // The value is appended unpadded. The Pad4 before each child, or the parent's Pad4 before a
  // sibling, supplies the alignment.
  out->insert(out->end(), block.value.begin(), block.value.end());
  for (const VersionBlock& child : block.children) {
    Pad4(out);
    if (!WriteBlock(child, out, error)) return false;
  }
  const size_t length = out->size() - start;
  // A block's length field is 16 bits. A child over 65535 bytes fails in its own call first.
  if (length > 0xFFFF) {
    *error = "the version resource would be larger than 64 KiB";
    return false;
  }
  Write16(&(*out)[start], static_cast<uint16_t>(length));
  // For text the length is stored in UTF-16 units: a 12-byte value, terminator included, is stored
  // as 6.
  Write16(&(*out)[start + 2], static_cast<uint16_t>(block.isText ? block.value.size() / 2 : block.value.size()));
  Write16(&(*out)[start + 4], block.isText ? 1 : 0);
  return true;
}

// Keys are compared unit by unit, so the match is case sensitive.
VersionBlock* FindChild(VersionBlock* parent, const std::u16string& key) {
  for (VersionBlock& child : parent->children)
    if (child.key == key) return &child;
  return nullptr;
}

// Produces little-endian UTF-16 with a zero unit at the end: u"1.0" becomes 8 bytes.
std::vector<uint8_t> TextValue(const std::u16string& text) {
  std::vector<uint8_t> value;
  for (char16_t c : text) Append16(&value, c);
  Append16(&value, 0);
  return value;
}

// The first string table, made (US English, Unicode) where there is none.
VersionBlock* FirstStringTable(VersionBlock* root) {
  VersionBlock* strings = FindChild(root, u"StringFileInfo");
  if (!strings) {
    // The pointer is taken only after the insert, because inserting at the front moves the
    // existing children.
    root->children.insert(root->children.begin(), VersionBlock{u"StringFileInfo", true, {}, {}});
    strings = &root->children.front();
  }
  if (strings->children.empty()) strings->children.push_back(VersionBlock{u"040904B0", true, {}, {}});
  return &strings->children.front();
}
}  // namespace

bool ReadVersionBlock(const std::vector<uint8_t>& data, VersionBlock* root, std::string* error) {
  *root = VersionBlock();
  // The root is counted as depth 1, so kDeepest allows exactly the four levels named beside it.
  return ReadBlock(data, 0, data.size(), 1, root, error);
}

bool WriteVersionBlock(const VersionBlock& root, std::vector<uint8_t>* data, std::string* error) {
  data->clear();
  return WriteBlock(root, data, error);
}

VersionBlock EmptyVersionInfo() {
  // The root's value is the binary fixed info. Its version fields stay zero until SetFixedVersion
  // writes them.
  VersionBlock root{u"VS_VERSION_INFO", false, std::vector<uint8_t>(kFixedInfoLength, 0), {}};
  Write32(&root.value[0], kFixedSignature);
  Write32(&root.value[4], 0x00010000);   // structure version 1.0
  Write32(&root.value[24], 0x3F);        // VS_FFI_FILEFLAGSMASK
  Write32(&root.value[32], 0x00040004);  // VOS_NT_WINDOWS32
  Write32(&root.value[36], 1);           // VFT_APP
  FirstStringTable(&root);
  // The Translation pair is 0x0409 with code page 1200, the same language and code page as the
  // table key that FirstStringTable makes.
  std::vector<uint8_t> translation(4);
  Write16(&translation[0], 0x0409);
  Write16(&translation[2], 1200);
  VersionBlock var{u"VarFileInfo", true, {}, {VersionBlock{u"Translation", false, translation, {}}}};
  root.children.push_back(var);
  return root;
}

void SetVersionString(VersionBlock* root, const std::string& name, const std::u16string& value) {
  // FirstStringTable adds StringFileInfo and a table when they are missing, so the string always
  // lands in the first table.
  VersionBlock* table = FirstStringTable(root);
  std::u16string key;
  Utf8ToUtf16(name, &key);
  VersionBlock* string = FindChild(table, key);
  if (!string) {
    table->children.push_back(VersionBlock{key, true, {}, {}});
    string = &table->children.back();
  }
  // Forced to text in case a block with this key was read as binary.
  string->isText = true;
  string->value = TextValue(value);
}

std::vector<std::pair<std::string, std::string>> VersionStrings(const VersionBlock& root) {
  std::vector<std::pair<std::string, std::string>> strings;
  for (const VersionBlock& child : root.children) {
    // Only the first StringFileInfo and its first table are read; the break below ends the loop
    // after that one.
    if (child.key != u"StringFileInfo" || child.children.empty()) continue;
    for (const VersionBlock& s : child.children.front().children) {
      std::u16string text;
      // Reads units up to a zero unit or the end. An odd trailing byte is ignored.
      for (size_t i = 0; i + 1 < s.value.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(Read16(&s.value[i]));
        if (c == 0) break;
        text.push_back(c);
      }
      strings.push_back({Utf16ToUtf8(s.key), Utf16ToUtf8(text)});
    }
    break;
  }
  return strings;
}

// Reads up to four dot-separated parts, and missing parts stay 0. Each part takes at most six
// digits, so the sum cannot overflow before the 0xFFFF check. "2.1 beta" gives 2,1,0,0; "1." fails
// because no digit follows the dot; "1.2.3.4.5" fails at the fourth dot.
bool ParseDottedVersion(const std::string& text, uint16_t (*parts)[4]) {
  uint32_t numbers[4] = {0, 0, 0, 0};
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    const size_t start = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6; ++at)
      numbers[part] = numbers[part] * 10 + static_cast<uint32_t>(text[at] - '0');
    if (at == start || numbers[part] > 0xFFFF) return false;
    if (at == text.size() || text[at] != '.') break;
    if (part == 3) return false;  // a fifth part: not a version of four numbers
    ++at;
  }
  // A digit here means a part was cut off at six digits. For "0000001" this refuses the text
  // instead of reading it as 0.
  if (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) return false;
  for (int i = 0; i < 4; ++i) (*parts)[i] = static_cast<uint16_t>(numbers[i]);
  return true;
}

bool SetFixedVersion(VersionBlock* root, FixedVersion which, const uint16_t (&parts)[4]) {
  // The value must be a fixed info, which is checked by its length and signature.
  if (root->value.size() < kFixedInfoLength || Read32(&root->value[0]) != kFixedSignature) return false;
  uint8_t* field = &root->value[which == FixedVersion::File ? kFileVersionField : kProductVersionField];
  Write32(field, static_cast<uint32_t>(parts[0]) << 16 | parts[1]);
  Write32(field + 4, static_cast<uint32_t>(parts[2]) << 16 | parts[3]);
  return true;
}
