// The manual page tarvex-sfx.1, made at build time from the help texts, so that it says
// what `tarvex-sfx --help` says.
#pragma once

#include <string>

// The page in roff (man macros); the help texts are set as they are, without filling.
std::string ManPage(const std::string& version);

// A line of text as roff shows it: backslashes and hyphens escaped, and a line that
// starts with '.' or '\'' kept from being read as a request.
std::string RoffLine(const std::string& line);
