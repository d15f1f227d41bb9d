// Names as Windows compares them: without regard to case. Two names whose folded forms
// are equal are one file on Windows.
#pragma once

#include <stdint.h>

#include <string>

// The upper case of a character, as the simple Unicode mapping NTFS takes its table from
// gives it; a character without one is its own.
uint32_t UpperCaseOf(uint32_t code);

// The UTF-8 text with every character in upper case; a byte that is not UTF-8 stays.
std::string FoldedCase(const std::string& text);
