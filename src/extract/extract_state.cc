// Storage of the extraction state.
#include "extract/extract_state.h"

HFILE ArchiveFile;
HFILE OutputFile;
