// The option strings a builder writes between the stub and the archive: default folder,
// a skipped string, start-up question, caption, "-info" text; five NUL-terminated strings.
#pragma once

const int kInfoBlockReadSize = 1256;

// Fills UnzipFolder, StartupQuestion, CaptionText and InfoText from the block; shows the
// header-corrupt box when it cannot be read.
void ReadInfoBlock();
