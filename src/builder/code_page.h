// Entry names for the stub: it hands every name byte for byte to the ANSI functions of
// Windows, so names are stored in the Windows (ANSI) code page of the target machines.
// Only single-byte code pages are offered: in them no byte of a letter is a separator.
#pragma once

#include <string>

const int kDefaultCodePage = 1252;

bool IsSupportedCodePage(int codePage);
// "874, 1250, ..." for the help text and messages.
std::string SupportedCodePages();

// Converts a UTF-8 name; false with a message naming the first character the code page
// cannot hold, or saying the text is not UTF-8.
bool ConvertToCodePage(const std::string& utf8, int codePage, std::string* converted, std::string* error);

// Text in code page 437 (every byte is a character) in UTF-8.
std::string FromDosCodePage(const std::string& bytes);

// True when the bytes are well-formed UTF-8 (ASCII included).
bool IsUtf8(const std::string& text);
bool IsAscii(const std::string& text);
