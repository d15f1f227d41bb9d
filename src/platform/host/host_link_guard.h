// The guard against writing through symbolic links below the output root: the host's
// file calls ask it before they create a file or a folder, or open one for writing.
// Nothing is guarded while no root is set (host_output.h).
#pragma once

#include <string>

// True when the host path lies below the output root, so that its last component is
// opened without following a link.
bool GuardedByOutputRoot(const std::string& hostPath);

// True when a component of the host path below the output root, the last one included,
// is a symbolic link. Components at or above the root are not looked at.
bool PassesThroughLink(const std::string& hostPath);

// The same for the folders on the way only, for callers whose call cannot follow a link
// in the last component (O_NOFOLLOW, mkdir). The folder last found clear is kept until the
// root changes, and the folders it holds are not looked at again: an extraction makes
// folders and files below the root, never links.
bool FolderPassesThroughLink(const std::string& hostPath);
