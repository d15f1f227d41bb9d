// The option strings a builder writes between the stub and the archive: default folder,
// a skipped string, start-up question, caption, "-info" text, then the program to run and
// its arguments; NUL-terminated strings, of which the last two may be missing.
#pragma once

const int kInfoBlockReadSize = 1969;  // 1256 for the first five strings, 201 + 512 for the program

// Fills UnzipFolder, StartupQuestion, CaptionText, InfoText and Installer from the block; shows the
// header-corrupt box when it cannot be read.
void ReadInfoBlock();
