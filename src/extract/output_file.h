// An entry's output file. The entry is written to a new file beside its target, under a
// name no other file has, and takes the target's place only after its CRC has passed: a
// failure or an abort never damages a file that was there, nor leaves half a file.
#pragma once

// Creates the new file for the entry whose output path is CurrentEntry.name and opens it
// as its outputFile; "Can't create output file" when that cannot be done.
void CreateOutputFile();
// Puts the finished, closed file in place of CurrentEntry.name (replacing what was there);
// "Can't create output file" when the target cannot be replaced.
void PutOutputInPlace();
// Closes and deletes the file of an entry that did not finish; nothing when there is none.
void DiscardOutputFile();
