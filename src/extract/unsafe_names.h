// The one rule for entry names that cannot be written safely below the unzip folder. The
// stub ends a run on such a name before anything of it is written, and the builder
// refuses an archive that holds one.
#pragma once

// Why the name cannot be written safely (it would reach outside the unzip folder, or it
// is empty), or null when it can.
const char* UnsafeNameReason(const char* name);
