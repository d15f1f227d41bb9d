// Describing a self-extractor's header, option strings and resources. Option strings
// are shown in UTF-8, read in the host's code page (1252 unless set), and escaped.
#include "builder/cli/describe.h"

#include <stdio.h>

#include "builder/pe/branding.h"
#include "builder/sfx/image_checksum.h"
#include "builder/sfx/stored_languages.h"
#include "builder/base/terminal_text.h"
#include "image/sfx_header.h"
#include "platform/host/host_wide.h"

namespace {
// Eight hex digits with leading zeros: 255 gives "0x000000ff", ten characters, which fit the
// 16-byte buffer with its terminator.
std::string Hex(uint32_t value) {
  char text[16];
  snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// A text in quotes, its quotes, backslashes and line breaks escaped, then its other
// controls and bytes that are not UTF-8 (terminal_text.h).
std::string Quoted(const std::string& text) {
  // A quote or backslash gets a backslash in front, and a line break becomes the two characters
  // \n; for example, a"b comes out as "a\"b". The remaining controls are escaped afterwards by
  // EscapeControls.
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') out += "\\n";
    else out += c;
  }
  return "\"" + EscapeControls(out) + "\"";
}

// Drops the first and last character. It relies on the input coming from Quoted, which always has
// at least its two quotes.
std::string Unquoted(const std::string& quoted) { return quoted.substr(1, quoted.size() - 2); }

// Pads the name on the right to 18 columns so the values line up; "icon" gets 14 spaces. A name
// longer than 31 characters would be cut off by snprintf.
void Line(std::string* text, const char* name, const std::string& value) {
  char label[32];
  snprintf(label, sizeof label, "%-18s", name);
  *text += label + value + "\n";
}
// The version strings and the icon sizes, a line each.
void DescribeResources(const std::vector<uint8_t>& file, std::string* text) {
  // Each version string comes out as its escaped name without quotes, then its quoted value,
  // comma-separated. A resource problem gets a line of its own only when the summary reports one.
  const ResourceSummary summary = SummarizeResources(file);
  std::string versions, icons;
  for (const auto& [name, value] : summary.versionStrings)
    versions += (versions.empty() ? "" : ", ") + Unquoted(Quoted(name)) + " " + Quoted(value);
  for (const std::string& size : summary.iconSizes) icons += (icons.empty() ? "" : ", ") + size;
  Line(text, "version strings", versions.empty() ? "none" : versions);
  Line(text, "icon", icons.empty() ? "none" : icons);
  if (!summary.problem.empty()) Line(text, "resources", summary.problem);
}
}  // namespace

namespace {
std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
  return joined;
}
}  // namespace

// Every bit named in the table is gathered into known, so any set bits outside it appear once at
// the end as "other" with their hex mask. Flags of 0 give "".
std::string FlagNames(uint32_t flags) {
  static const struct {
    uint32_t bit;
    const char* name;
  } kNames[] = {
      {FlagOverwriteByDefault, "overwrite-by-default"}, {FlagCustomCaption, "custom-caption"},
      {FlagPasswordProtected, "password-protected"},    {FlagUnattendedByDefault, "unattended-by-default"},
      {FlagChecksumAfterHeaders, "checksum-after-headers"}, {FlagSpanned, "spanned"},
      {FlagSegmentsNamedExe, "segments-named-exe"},     {FlagCaptionAsTitle, "caption-as-title"},
      {FlagQuestionAsks, "question-asks"},              {FlagQuestionOkCancel, "question-ok-cancel"},
      {FlagTempFolder, "temp-folder"},                  {FlagRunTextsUtf8, "run-texts-utf8"},
      {FlagOptionTextsUtf8, "option-texts-utf8"},       {FlagNoArchiverButton, "no-archiver-button"},
      {FlagNoHelpButton, "no-help-button"},             {FlagNoAboutButton, "no-about-button"},
      {FlagLanguages, "languages"},
  };
  std::string names;
  uint32_t known = 0;
  for (const auto& name : kNames) {
    known |= name.bit;
    if (flags & name.bit) names += (names.empty() ? "" : ", ") + std::string(name.name);
  }
  if (flags & ~known) names += (names.empty() ? "" : ", ") + std::string("other ") + Hex(flags & ~known);
  return names;
}

bool DescribeSelfExtractor(const std::vector<uint8_t>& file, std::string* text, std::string* error) {
  // A negative offset means no header was found. A header record that would run past the end of
  // the file is refused too, before ReadSfxHeader reads it.
  long offset = FindSfxHeader(file, file.size());
  if (offset < 0 || static_cast<size_t>(offset) + sizeof(SfxHeaderRecord) > file.size()) {
    *error = "no self-extractor header in the file";
    return false;
  }
  SfxHeaderRecord h = ReadSfxHeader(file, offset);
  text->clear();
  Line(text, "header offset", Hex(static_cast<uint32_t>(offset)));
  Line(text, "imageChecksum", Hex(h.imageChecksum));
  Line(text, "archiveStart", std::to_string(h.archiveStart));
  Line(text, "catalogOffset", std::to_string(h.catalogOffset));
  Line(text, "infoOffset", std::to_string(h.infoOffset));
  Line(text, "endRecordOffset", std::to_string(EndRecordPosition(h)));
  Line(text, "totalSize", std::to_string(TotalSizeOf(h)));
  std::string names = FlagNames(h.flags);
  Line(text, "flags", Hex(h.flags) + (names.empty() ? "" : " (" + names + ")"));
  Line(text, "complete", Hex(h.complete));
  Line(text, "entryPoint", Hex(h.entryPoint));

  static const char* kStrings[] = {"default folder", "reserved string", "start-up question", "caption", "info text"};
  // The option strings lie between infoOffset and archiveStart. If infoOffset is 0, or that range
  // is reversed or runs past the file, the range becomes empty and every string reads as "".
  size_t at = h.infoOffset, end = h.archiveStart;
  if (h.infoOffset == 0 || end > file.size() || at > end) at = end = 0;
  for (const char* name : kStrings) {
    std::string value;
    while (at < end && file[at]) value += static_cast<char>(file[at++]);
    // This skips the string's terminating NUL. Once the range runs out, the later strings stay
    // empty.
    if (at < end) ++at;
    // UTF-8 where the header says so; else in the program's code page, as older stubs
    // hand them to the ANSI functions.
    Line(text, name, Quoted(h.flags & FlagOptionTextsUtf8 ? value : HostNameOfAnsi(value.c_str())));
  }
  // The installer's program and arguments, written when there is a program or anything
  // after them; then the Help text.
  for (const char* name : {"program to run", "its arguments", "help text"}) {
    std::string value;
    while (at < end && file[at]) value += static_cast<char>(file[at++]);
    if (at < end) ++at;
    if (!value.empty()) Line(text, name, Quoted(value));
  }
  // The stored languages are read from whatever follows the last string, up to archiveStart. They
  // are looked at only when the languages flag is set.
  std::vector<std::string> languages;
  if (!(h.flags & FlagLanguages))
    Line(text, "languages", "en (built in)");
  else if (ListStoredLanguages(file.data() + at, end - at, &languages))
    Line(text, "languages", "en (built in), " + Joined(languages));
  else
    Line(text, "languages", "en (built in); the stored ones are damaged");
  DescribeResources(file, text);
  return true;
}
