// Helpers for the end-to-end tests of the stub's dialogs: self-extractors built from test
// archives, folders for their output, and the transcript lines of the
// main dialog in each of its states.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/sfx/sfx_options.h"
#include "unit/zip_writer.h"

// A self-extractor of the entries, written as a fresh file named name in this program's
// work folder; returns its Linux path.
std::string WriteSelfExtractor(const std::string& name, const std::vector<TestEntry>& entries,
                               const SfxOptions& options = SfxOptions());

// A path in this program's work folder where nothing is (what was there is removed).
std::string FreshRunPath(const std::string& name);

// The Linux path as a Windows program under Wine sees it, escaped for the transcript.
std::string ShownPath(const std::string& linuxPath);

// The folder box's default under Wine, as the transcript escapes it: the user's
// temporary folder, which the prefix puts at C:\users\NAME\Temp.
std::string ShownTempFolder();

// The whole content of a file, or "<missing>".
std::string ReadFileText(const std::string& path);

// Runs a scenario and returns its transcript followed by the driver's complaints, if any.
std::string RunDialogScenario(const std::string& scenario);

// The transcript's lines that begin with one of the words, in order, each with its newline:
// the answers of the driver's measuring commands ("font ", "fits ", ...) among the reports.
std::string LinesStartingWith(const std::string& transcript, const std::vector<std::string>& words);

// What the main dialog shows.
struct MainView {
  std::string caption;           // the dialog's caption
  std::string introName;         // the name in the intro line
  std::string folder;            // the folder box, as the transcript escapes it
  bool browse = true;            // the folder browser is offered
  bool overwrite = false;        // the check box
  bool ranBefore = false;        // Unzip was pressed: Close is the default button
  bool unzipDisabled = false;    // a run is going on
  bool statusShown = true;
  std::string status;
  bool meterShown = false;
};

// "Tarvex Self-Extractor - NAME" with the intro line naming NAME, an idle dialog.
MainView IdleView(const std::string& exeName, const std::string& folder);

std::string MainDialogReport(const MainView& view);

// The transcript lines of a message box owned by the main dialog.
std::string OwnedBox(const std::string& owner, const std::string& icon, const std::string& buttons,
                     const std::string& text);
extern const char kOkOnly[];
extern const char kYesNo[];

// The transcript lines of the overwrite question owned by the main dialog, for the file at
// winPath (a path as the program sees it).
std::string OverwriteQuestion(const std::string& owner, const std::string& winPath);
