// The switches of the command-line tail, read once at start-up into one record. Every
// switch counts wherever it stands, in any case; words that are no switch are ignored.
// Values are pointers into the tail, which is cut in place and lives as long as the process.
#pragma once

#include "control/switches.h"

// Reads every switch of the tail into Switches, cutting values out of the tail in place.
// A value is the next word (double quotes group blanks into it) unless that word is a
// switch. AUTO and NOAUTO are matched as the beginning of their word, and what follows
// AUTO in the same word starts the folder; an unquoted folder runs over the following
// words up to the next switch.
void ReadSwitches(char* tail);

// AUTO and NOAUTO from Switches: may set or clear Unattended and replace UnzipFolder. A
// folder longer than Windows takes ends the start-up (never cut to name another), and a
// relative one is joined to the caller's current folder.
void ApplyAutoSwitch();
