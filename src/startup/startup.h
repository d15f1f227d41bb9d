// The start-up sequence: from the command-line tail to the end of the process.
#pragma once

#include "platform/win32.h"

int StartUp(HINSTANCE instance, char* tail);
void MakeLongPath(char* path);
