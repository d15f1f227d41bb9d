// Reading and writing the builder's whole files: its inputs and the files it makes.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/base/written_files.h"

// "cannot DOING PATH: " and the system's reason for errno value `reason` (0: the file is
// empty, for a read that found nothing).
std::string CannotMessage(const std::string& doing, const std::string& path, int reason);

// Reads the whole file; false with CannotMessage's text when it cannot be opened or read,
// or when it is not a regular file (a FIFO is refused without waiting for a writer). With
// a limit, a larger file is refused as "PATH: WHAT is N bytes; at most LIMIT are taken".
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);
bool ReadWholeFile(const std::string& path, size_t limit, const std::string& what, std::vector<uint8_t>* bytes,
                   std::string* error);

// True when the path names a regular file (after links); else false with the reason, as
// ReadWholeFile gives it.
bool CheckRegularFile(const std::string& path, std::string* error);

// Writes through a temporary file and a rename, so that a failed write leaves no
// half-written file behind; the file is made executable. The temporary file, PATH.*.tmp
// under a unique name, is made exclusively and is removed again on every failure. False
// with CannotMessage's text.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// WriteWholeFile's first half: the bytes in a new temporary file beside PATH, its name in
// *temporary and added to *written (so a failure or an interrupt removes it), ready to be
// checked before RenameOver gives it PATH's name. False with CannotMessage's text.
bool WriteBeside(const std::string& path, const std::vector<uint8_t>& bytes, WrittenFiles* written,
                 std::string* temporary, std::string* error);

// Gives the temporary file PATH's name, replacing what held it; false with CannotMessage's text.
bool RenameOver(const std::string& temporary, const std::string& path, std::string* error);
