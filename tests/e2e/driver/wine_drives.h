// Drive letters under Wine: "inserting a disk" into a removable drive by pointing the
// letter at another Linux folder through Wine's mount manager. Wine reads the volume
// label (from the folder's ".windows-label" file) only when a drive is defined, so
// defining the letter again is how a running program sees a new disk's label.
#pragma once

#include <string>

// Points letter at the Linux folder as a removable drive; an empty folder removes the
// letter. False with a reason when the mount manager refuses.
bool DefineRemovableDrive(char letter, const std::string& linuxFolder, std::string* error);
