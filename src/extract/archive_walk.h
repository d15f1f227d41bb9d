// One extraction run: the archive is read strictly in file order, record signature after
// record signature, from the first local header to the end record (or, in a spanned set,
// the first central directory record). The central directory is never consulted.
#pragma once

#include <stdint.h>

// 0 after a complete walk, 1 when the user cancelled at the overwrite question, 2 after
// any other abort. The caller zeroes the run's bytesDone, bytesAtLastUpdate and fileCount
// first.
int RunExtraction();
void WalkArchive();
void ExtractLocalEntry();
void SkipCentralRecord();
void SkipZip64EndRecord();
void ReadEndRecord();
