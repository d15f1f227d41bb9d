// Options files: a release keeps the options of its build in its repository, one option
// a line, and names the file with --options-file; options given after it on the command
// line win, since the last of a repeated option counts.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

// The largest options file read: a release's options fit many times over.
const size_t kLargestOptionsFile = 1 << 20;

// The options of a file's text in command-line words. Each line, trimmed of blanks, is
// one option: "--name=value", "--name value" (the value is the rest of the line, blanks
// and all), "-x value", or an option alone; lines starting with '#' and blank lines are
// passed over. False with "PATH:LINE: problem" for a line that is not an option, or that
// names another options file.
bool OptionsFromText(const std::string& text, const std::string& path, std::vector<std::string>* words,
                     std::string* problem);

// Replaces every "--options-file FILE" and "--options-file=FILE" in words (the command's
// own, after its name) by the options FILE holds. False with the problem, and with
// *unreadable set when a file could not be read (a failure rather than a wrong line).
bool ExpandOptionsFiles(std::vector<std::string>* words, bool* unreadable, std::string* problem);
