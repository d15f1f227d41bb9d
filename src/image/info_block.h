// The option strings a builder writes between the stub and the archive: default folder,
// a skipped string, start-up question, caption, "-info" text, then the program to run and
// its arguments, the Help text; NUL-terminated strings, of which the last three may be
// missing. With FlagLanguages the language catalogues follow the last string.
#pragma once

// 1256 for the first five strings, 201 + 512 for the program, 512 for the Help text.
const int kInfoBlockReadSize = 2481;

// Fills UnzipFolder, StartupQuestion, CaptionText, InfoText, HelpText and Installer from
// the block, and where the languages begin; sets BoxCaption and OptionCodePage. Shows the
// header-corrupt box when it cannot be read.
void ReadInfoBlock();
