// Files and expected transcripts for the stub's end-to-end tests.
#include "stub_runs.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "wine_bed.h"

// The ids are the standard Windows message-box button results the driver reports (1 OK, 2 Cancel,
// 6 Yes, 7 No), and the texts are given with the ampersand that marks each access key.
const BoxButton kOkButton = {1, "OK"};
const BoxButton kCancelButton = {2, "Cancel"};
const BoxButton kYesButton = {6, "&Yes"};
const BoxButton kNoButton = {7, "&No"};

namespace {
// One folder per test process, named by its pid, set up on the first call only; the static makes
// every later call return the same path, and the first call clears anything an earlier process
// with the same pid left there.
std::string RunFolder() {
  static std::string folder;
  if (folder.empty()) {
    folder = std::string(TARVEX_E2E_WORK_DIR) + "/run-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  return folder;
}
}  // namespace

std::string WriteRunFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = RunFolder() + "/" + name;
  // Truncation means a name written twice holds only the newest bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string StartLine(const std::string& linuxPath, const std::string& tail) {
  // The path is quoted so spaces in it survive, while the tail is appended as given and so must
  // bring its own leading space, as in " /silent".
  return "start \"" + ConvertToWinePath(linuxPath) + "\"" + tail + "\n";
}

// Backslash and quote are escaped as well as the control characters, so an escaped text cannot end
// a quoted field early; every other byte, UTF-8 included, passes through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default: out += static_cast<char>(c);
    }
  }
  return out;
}

std::string BoxReport(const std::string& caption, const std::string& icon, const std::vector<BoxButton>& buttons,
                      const std::string& text) {
  // Only the first button gets " [default]", and button texts go in as given while caption and
  // text are escaped; the text always follows as a static with id 65535.
  std::string report = "window \"" + Escaped(caption) + "\" owner=none icon=" + icon + "\n";
  for (size_t i = 0; i < buttons.size(); ++i)
    report += "  button " + std::to_string(buttons[i].id) + " \"" + buttons[i].text + "\"" +
              (i == 0 ? " [default]" : "") + "\n";
  return report + "  static 65535 \"" + Escaped(text) + "\"\n";
}
