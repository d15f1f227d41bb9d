// The guard against writing through symbolic links below the output root: the host's
// file calls that create, open for writing, move or delete go through the descriptor of
// the folder that holds the name, reached from the root without following a link, so a
// folder swapped for a link after it was looked at cannot redirect them. Nothing is
// guarded while no root is set (host_output.h).
#pragma once

#include <string>

// For a host path below the output root: the descriptor of the folder holding its last
// component, opened from the root one folder at a time with O_NOFOLLOW, and that
// component's name in *leaf (the caller opens it with O_NOFOLLOW too); -1 when a folder on
// the way is a link or cannot be opened. For any other path: AT_FDCWD and the path itself
// in *leaf, so the caller's *at call works on it as given. Close it with CloseWay.
int OpenWayTo(const std::string& hostPath, std::string* leaf);
void CloseWay(int folder);
