// The help texts of tarvex-sfx: the overview, then one per command. `--help` shows them
// all, and `COMMAND --help` (or `help COMMAND`) shows that command's alone.
#pragma once

extern const char kOverview[];
extern const char kBuildHelp[];
extern const char kInfoHelp[];
extern const char kVerifyHelp[];
extern const char kExtractHelp[];
// The options every command takes, shown last in the whole help.
extern const char kGeneralHelp[];
// The switches of the self-extractors it makes, and their exit codes: for the manual page.
extern const char kSelfExtractorHelp[];
