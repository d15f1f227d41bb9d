// Self-extractors, output folders and expected transcripts for the dialog tests.
#include "dialog_runs.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "builder/sfx/sfx_builder.h"
#include "builder/sfx/stub_image.h"
#include "stub_runs.h"
#include "wine_bed.h"

// Button lines for OwnedBox's buttons argument. Each starts with two blanks and ends with a
// newline, like MainDialogReport's lines. In kYesNo, No rather than Yes carries [default].
const char kOkOnly[] = "  button 1 \"OK\" [default]\n";
const char kYesNo[] = "  button 6 \"&Yes\"\n  button 7 \"&No\" [default]\n";

namespace {
// This program's own folder in the e2e work area, emptied when first used.
std::string DialogFolder() {
  // The folder is computed once per process. The pid in its name keeps test programs that run at
  // the same time apart. The first call removes whatever an earlier process left under that name.
  static std::string folder;
  if (folder.empty()) {
    folder = std::string(TARVEX_E2E_WORK_DIR) + "/dialogs-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  return folder;
}
}  // namespace

std::string WriteSelfExtractor(const std::string& name, const std::vector<TestEntry>& entries,
                               const SfxOptions& options) {
  // The builder takes the stub as a vector, so the embedded image is copied into one.
  std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
  std::vector<uint8_t> file;
  std::string error;
  // EXPECT rather than ASSERT: a failed build marks the test failed, and the function still writes
  // whatever file holds and returns the path.
  EXPECT_TRUE(BuildSelfExtractor(stub, MakeZip(entries), options, &file, &error)) << error;
  std::string path = DialogFolder() + "/" + name;
  // trunc replaces an earlier build of the same name completely.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

std::string FreshRunPath(const std::string& name) {
  std::string path = DialogFolder() + "/" + name;
  // remove_all clears a file or a whole tree at the path, and nothing is created there. The
  // program under test must then make the folder itself.
  std::filesystem::remove_all(path);
  return path;
}

// Escaping follows the conversion, so the backslashes the conversion produces are escaped as well.
std::string ShownPath(const std::string& linuxPath) { return Escaped(ConvertToWinePath(linuxPath)); }

std::string ShownTempFolder() {
  const passwd* user = getpwuid(geteuid());
  return std::string("C:\\\\users\\\\") + (user ? user->pw_name : "root") + "\\\\Temp";
}

std::string ReadFileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The "<missing>" marker lets one EXPECT_EQ check both contents and absence.
  if (!file) return "<missing>";
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string LinesStartingWith(const std::string& transcript, const std::vector<std::string>& words) {
  std::string kept;
  // Walks line by line, keeping each newline. A last line without one is kept as it stands. For
  // example, "font 8\nwindow\nfits 1" with words {"font ", "fits "} gives "font 8\nfits 1".
  for (size_t at = 0; at < transcript.size();) {
    size_t end = transcript.find('\n', at);
    std::string line = transcript.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    for (const std::string& word : words)
      if (line.rfind(word, 0) == 0) {
        kept += line;
        break;
      }
    at = end == std::string::npos ? transcript.size() : end + 1;
  }
  return kept;
}

std::string RunDialogScenario(const std::string& scenario) {
  ScenarioResult result = RunScenario(scenario);
  // A timeout fails the test, but the partial transcript is still returned. The driver's errors
  // are appended so a mismatch shows them.
  EXPECT_FALSE(result.timedOut);
  return result.transcript + result.errors;
}

MainView IdleView(const std::string& exeName, const std::string& folder) {
  MainView view;
  view.caption = "Tarvex Self-Extractor - " + exeName;
  view.introName = exeName;
  view.folder = folder;
  return view;
}

std::string MainDialogReport(const MainView& view) {
  // The lines follow the control order of the driver's report. view.folder is used as given, since
  // callers pass it already escaped (ShownPath).
  std::string report = "window \"" + Escaped(view.caption) + "\" owner=none icon=none\n";
  report += "  static 101 \"To unzip all files in " + Escaped(view.introName) +
            " to the specified folder press the Unzip button.\"\n";
  report += "  static 105 \"Unzip to &folder: \"\n";
  report += "  edit 106 \"" + view.folder + "\"\n";
  if (view.browse) report += "  button 115 \"&Browse...\"\n";
  report += std::string("  check 102 \"&Overwrite files without prompting\" ") +
            (view.overwrite ? "checked" : "unchecked") + "\n";
  // ranBefore moves [default] from Unzip to Close.
  report += std::string("  button 1 \"&Unzip\"") + (view.ranBefore ? "" : " [default]") +
            (view.unzipDisabled ? " disabled" : "") + "\n";
  report += "  button 113 \"Run &Tarvex\"\n";
  report += std::string("  button 2 \"&Close\"") + (view.ranBefore ? " [default]" : "") + "\n";
  report += "  button 112 \"&About\"\n";
  report += "  button 104 \"&Help\"\n";
  report += "  static 103 \"\"\n";
  if (view.statusShown) report += "  static 109 \"" + Escaped(view.status) + "\"\n";
  if (view.meterShown) report += "  control 201 Meter \"\"\n";
  return report;
}

std::string OwnedBox(const std::string& owner, const std::string& icon, const std::string& buttons,
                     const std::string& text) {
  // The buttons text goes in verbatim between the window line and the static text 65535.
  return "window \"Tarvex Self-Extractor\" owner=\"" + Escaped(owner) + "\" icon=" + icon + "\n" + buttons +
         "  static 65535 \"" + Escaped(text) + "\"\n";
}

// winPath is escaped together with the message, so callers pass the plain Windows path. Yes is the
// default answer.
std::string OverwriteQuestion(const std::string& owner, const std::string& winPath) {
  return "window \"Tarvex Self-Extractor\" owner=\"" + Escaped(owner) + "\" icon=none\n  static 501 \"" +
         Escaped("File " + winPath + " already exists.  Overwrite file?") +
         "\"\n  button 6 \"&Yes\" [default]\n  button 502 \"Yes to &all\"\n  button 7 \"&No\"\n"
         "  button 503 \"N&o to all\"\n  button 2 \"Cancel\"\n";
}
