// Every text the user reads reaches Windows through here, as UTF-16 for the wide
// functions: option texts in UTF-8 (or ANSI, in files of older builders), catalogue texts
// in ANSI or, for a language the code page cannot hold, UTF-8. Windows 9x has no wide
// window functions: there the text goes back to the ANSI code page, '?' for what it lacks.
#pragma once

#include "platform/win32.h"

extern const char ProgramCaption[];  // "Tarvex Self-Extractor"
extern UINT OptionCodePage;   // CP_UTF8 when the header marks the option texts so; set by the info block
extern UINT CatalogCodePage;  // CP_UTF8 while the chosen language's texts stay UTF-8; set by its loader
// The builder's caption (its product's name), in OptionCodePage, or null: then ours,
// ProgramCaption. Every box has it; the dialogs take it as their title. Set by the info block.
extern LPCSTR BoxCaption;

// A message box with BoxCaption over the text, read in codePage.
int ShowTextBox(HWND owner, LPCSTR text, UINT codePage, UINT flags);
// A catalogue text, or one formatted from it, in a box.
inline int ShowBox(HWND owner, LPCSTR text, UINT flags) { return ShowTextBox(owner, text, CatalogCodePage, flags); }

// The window's own text, or its dialog item's when id is not 0.
void SetShownText(HWND window, int id, LPCSTR text, UINT codePage);

// An option text in UTF-8 turned, in place, into the ANSI code page ('?' for what it lacks).
void MakeAnsi(char* text, int capacity);
