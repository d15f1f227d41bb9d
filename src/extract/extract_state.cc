// Storage of the extraction state: zero until the walk or start-up sets it.
#include "extract/extract_state.h"

EntryRecord CurrentEntry;
RunRecord CurrentRun;
