// The Windows (ANSI) code pages the builder stores texts in. The stub hands option
// texts and the password to the ANSI functions; names too when a code page is chosen for
// them (for Windows 9x), else names are UTF-8. Only single-byte code pages are offered:
// in them no byte of a letter is a separator.
#pragma once

#include <string>

// Texts go to this code page when none is chosen.
const int kDefaultCodePage = 1252;
// The choice when none is given: names in UTF-8 (with the UTF-8 flag), texts in
// kDefaultCodePage. CP_UTF8's number; never a code page --codepage takes.
const int kUtf8Names = 65001;

// The code page that texts are stored in under a choice.
inline int TextCodePage(int codePage) { return codePage == kUtf8Names ? kDefaultCodePage : codePage; }

bool IsSupportedCodePage(int codePage);
// "874, 1250, ..." for the help text and messages.
std::string SupportedCodePages();

// Converts a UTF-8 name; false with a message naming the first character the code page
// cannot hold, or saying the text is not UTF-8.
bool ConvertToCodePage(const std::string& utf8, int codePage, std::string* converted, std::string* error);

// Text in code page 437 (every byte is a character) in UTF-8.
std::string FromDosCodePage(const std::string& bytes);

// Whether the C library's iconv reads the character set (by any name it knows: CP866,
// KOI8-R, SHIFT_JIS, ...).
bool IsKnownCharset(const std::string& charset);

// Bytes in a character set IsKnownCharset takes, in UTF-8; false when they are not a
// well-formed text of that set.
bool ConvertFromCharset(const std::string& bytes, const std::string& charset, std::string* utf8);

// True when the bytes are well-formed UTF-8 (ASCII included).
bool IsUtf8(const std::string& text);
bool IsAscii(const std::string& text);
