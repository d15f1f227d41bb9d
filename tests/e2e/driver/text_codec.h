// Text conversions of the Wine driver: scenario files and transcripts are UTF-8, Win32
// windows hold UTF-16, and transcript strings are quoted with C escapes so that every
// report item stays on one line.
#pragma once

#include <string>

std::wstring ConvertToWide(const std::string& utf8);
std::string ConvertToUtf8(const std::wstring& wide);

// "a\nb" -> "\"a\\nb\"": \n \r \t \\ \" and \xNN for the other bytes below 0x20 and 0x7f.
std::string QuoteText(const std::string& utf8);

// The inverse of QuoteText for a whole quoted string; false if it is not one.
bool UnquoteText(const std::string& quoted, std::string* text);
