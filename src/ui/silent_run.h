// The silent run: the unzip without any window, box or question. Win32 only.
#pragma once

// Runs one extraction to the folder the command line or the builder gives, with the
// password of the command line, existing files replaced or kept as the switches and the
// builder say; sets ExitCode (0, or 2 for any error) as the main dialog would.
void RunSilently();
