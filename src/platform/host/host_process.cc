// Ends the host process the way ExitProcess ends the stub.
#include <stdlib.h>

#include "platform/win32.h"

void ExitProcess(UINT code) { exit(static_cast<int>(code)); }
