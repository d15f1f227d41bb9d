// UTF-8 one character at a time (reading a code point, writing one) and whole texts to
// UTF-16 and back. The builder keeps every name and text in UTF-8 until it is stored for
// the self-extractor or a PE resource.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// Reads the character at *at into *code and moves *at past it; false (with *at left as
// it was) at a byte that does not start well-formed UTF-8: overlong forms, surrogates and
// values past U+10FFFF are not UTF-8.
bool ReadCodePoint(const std::string& text, size_t* at, uint32_t* code);

// Appends the UTF-8 form of a code point (below U+110000).
void AppendCodePoint(uint32_t code, std::string* text);

// UTF-8 to UTF-16 and back; false for text that is not well-formed UTF-8. A lone surrogate
// becomes U+FFFD.
bool Utf8ToUtf16(const std::string& text, std::u16string* out);
std::string Utf16ToUtf8(const std::u16string& text);
