// Dialog templates declared as data, and their serialisation into the standard Win32
// in-memory form (DLGTEMPLATE, then DLGITEMTEMPLATE records each starting on a DWORD
// boundary, UTF-16 strings, DS_SETFONT font). The last record is not padded.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// A window class by predefined atom (0xFFFF, atom) or, when atom is 0, by name.
struct ControlClass {
  uint16_t atom;
  const char* name;
};

const ControlClass kButtonClass = {0x0080, nullptr};
const ControlClass kEditClass = {0x0081, nullptr};
const ControlClass kStaticClass = {0x0082, nullptr};
const ControlClass kMeterClass = {0, "meter"};

struct DialogControl {
  uint16_t id;
  ControlClass controlClass;
  uint32_t style;
  int16_t x, y, cx, cy;
  const char* text;
};

struct DialogDefinition {
  uint32_t style;
  int16_t x, y, cx, cy;
  const char* title;
  uint16_t pointSize;
  const char* typeface;
  std::vector<DialogControl> controls;
};

extern const DialogDefinition MainDialogDefinition;
extern const DialogDefinition PasswordDialogDefinition;
extern const DialogDefinition OverwriteDialogDefinition;

// The template's bytes; false with *error set when a string is not UTF-8.
bool BuildDialogTemplate(const DialogDefinition& dialog, std::vector<uint8_t>* bytes,
                         std::string* error);
