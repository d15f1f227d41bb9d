// Helpers for end-to-end tests of the stub: files written where Wine can run them, the
// scenario that starts one, and the transcript lines of the boxes the stub shows.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Writes bytes to a fresh file in the run's work folder; returns its Linux path.
std::string WriteRunFile(const std::string& name, const std::vector<uint8_t>& bytes);

// A scenario line that starts the program at linuxPath with the given command-line tail.
std::string StartLine(const std::string& linuxPath, const std::string& tail = "");

// The driver's report of a message box: caption, icon, buttons (id and text, the first
// the default) and text, in the driver's order.
struct BoxButton {
  int id;
  std::string text;
};
std::string BoxReport(const std::string& caption, const std::string& icon, const std::vector<BoxButton>& buttons,
                      const std::string& text);

extern const BoxButton kOkButton;
extern const BoxButton kCancelButton;
extern const BoxButton kYesButton;
extern const BoxButton kNoButton;

// The transcript text for a string, escaped as the driver writes it.
std::string Escaped(const std::string& text);
