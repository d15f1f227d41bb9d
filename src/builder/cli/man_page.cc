// Each help text becomes a section of unfilled lines (.nf), so that its columns stay.
#include "builder/cli/man_page.h"

#include "builder/cli/help_texts.h"

namespace {
// The lines of a text, each made a roff line.
std::string RoffLines(const std::string& text) {
  std::string out;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += RoffLine(text.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return out;
}

std::string Section(const std::string& title, const std::string& text) {
  return ".SH " + title + "\n.nf\n" + RoffLines(text) + ".fi\n";
}
}  // namespace

std::string RoffLine(const std::string& line) {
  std::string out = !line.empty() && (line[0] == '.' || line[0] == '\'') ? "\\&" : "";
  for (char c : line) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  return out.empty() ? "\\&" : out;  // an empty line would end the unfilled block's line
}

std::string ManPage(const std::string& version) {
  const std::string overview = kOverview;
  const size_t usageEnd = overview.find("\n\n");
  std::string page = ".TH TARVEX-SFX 1 \"\" \"tarvex-sfx " + version + "\" \"User Commands\"\n";
  page += ".SH NAME\ntarvex-sfx \\- make self-extracting archives for Windows from ZIP archives or folders\n";
  page += Section("SYNOPSIS", overview.substr(0, usageEnd + 1));
  page += Section("DESCRIPTION", overview.substr(usageEnd + 2));
  std::string commands;
  for (const char* help : {kBuildHelp, kInfoHelp, kVerifyHelp, kExtractHelp})
    commands += std::string(commands.empty() ? "" : "\n") + "tarvex-sfx " + help;
  page += Section("COMMANDS", commands);
  page += Section("GENERAL OPTIONS", kGeneralHelp);
  page += Section("SELF-EXTRACTOR SWITCHES", kSelfExtractorHelp);
  page += ".SH EXIT STATUS\n0 success, 1 failure, 2 a wrong command line.\n";
  return page;
}
