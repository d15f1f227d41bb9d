// Serialises a DialogDefinition into the in-memory template that DialogBoxIndirectParamA
// takes. All fields are little-endian; strings are UTF-16 with a zero terminator, widened
// from UTF-8, so the template needs no code-page conversion at run time.
#include "dialog_template.h"

namespace {
void PutWord(std::vector<uint8_t>* bytes, uint16_t value) {
  bytes->push_back(static_cast<uint8_t>(value));
  bytes->push_back(static_cast<uint8_t>(value >> 8));
}

void PutDword(std::vector<uint8_t>* bytes, uint32_t value) {
  PutWord(bytes, static_cast<uint16_t>(value));
  PutWord(bytes, static_cast<uint16_t>(value >> 16));
}

// UTF-8 to UTF-16: one word below U+10000, a surrogate pair above.
bool PutString(std::vector<uint8_t>* bytes, const char* text, std::string* error) {
  const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
  while (*c) {
    uint32_t code = *c;
    int more = code < 0x80 ? 0 : code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC2 ? 1 : -1;
    if (more > 0) code &= 0x3F >> more;
    for (int i = 1; i <= more; ++i) {
      if ((c[i] & 0xC0) != 0x80) more = -1;
      if (more < 0) break;
      code = code << 6 | (c[i] & 0x3F);
    }
    if (more < 0 || code > 0x10FFFF) {
      *error = std::string("dialog text is not UTF-8: \"") + text + "\"";
      return false;
    }
    c += more + 1;
    if (code >= 0x10000) {
      PutWord(bytes, static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
      code = 0xDC00 + ((code - 0x10000) & 0x3FF);
    }
    PutWord(bytes, static_cast<uint16_t>(code));
  }
  PutWord(bytes, 0);
  return true;
}

void AlignToDword(std::vector<uint8_t>* bytes) {
  while (bytes->size() % 4) bytes->push_back(0);
}

// DLGITEMTEMPLATE: style, extended style, x, y, cx, cy, id; then the class, the text and
// the size of the creation data (0, none follows).
bool PutControl(std::vector<uint8_t>* bytes, const DialogControl& control, std::string* error) {
  PutDword(bytes, control.style);
  PutDword(bytes, 0);
  PutWord(bytes, static_cast<uint16_t>(control.x));
  PutWord(bytes, static_cast<uint16_t>(control.y));
  PutWord(bytes, static_cast<uint16_t>(control.cx));
  PutWord(bytes, static_cast<uint16_t>(control.cy));
  PutWord(bytes, control.id);
  if (control.controlClass.atom != 0) {
    PutWord(bytes, 0xFFFF);
    PutWord(bytes, control.controlClass.atom);
  } else if (!PutString(bytes, control.controlClass.name, error)) {
    return false;
  }
  if (!PutString(bytes, control.text, error)) return false;
  PutWord(bytes, 0);
  return true;
}
}  // namespace

// DLGTEMPLATE: style, extended style, item count, x, y, cx, cy; then no menu (0), the
// default class (0), the title, and for DS_SETFONT the point size and the typeface.
bool BuildDialogTemplate(const DialogDefinition& dialog, std::vector<uint8_t>* bytes,
                         std::string* error) {
  bytes->clear();
  PutDword(bytes, dialog.style);
  PutDword(bytes, 0);
  PutWord(bytes, static_cast<uint16_t>(dialog.controls.size()));
  PutWord(bytes, static_cast<uint16_t>(dialog.x));
  PutWord(bytes, static_cast<uint16_t>(dialog.y));
  PutWord(bytes, static_cast<uint16_t>(dialog.cx));
  PutWord(bytes, static_cast<uint16_t>(dialog.cy));
  PutWord(bytes, 0);
  PutWord(bytes, 0);
  if (!PutString(bytes, dialog.title, error)) return false;
  PutWord(bytes, dialog.pointSize);
  if (!PutString(bytes, dialog.typeface, error)) return false;
  for (const DialogControl& control : dialog.controls) {
    AlignToDword(bytes);
    if (!PutControl(bytes, control, error)) return false;
  }
  return true;
}
