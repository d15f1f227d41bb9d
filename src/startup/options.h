// The options of the command-line tail: "-info", and AUTO or NOAUTO with an optional
// folder. Everything else in the tail is ignored.
#pragma once

// True when "-info" stands anywhere in the tail, in exactly that case.
bool HasInfoOption(const char* tail);

// Reads the first switch of the tail; may set or clear Unattended and replace
// UnzipFolder. Upper-cases the switch's word in place.
void ParseAutoOption(char* tail);
