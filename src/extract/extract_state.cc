// Storage of the extraction state.
#include "extract/extract_state.h"

HFILE OutputFile;
char OutputTempName[kOutputPathCapacity];
char EntryName[kOutputPathCapacity];
char DisplayName[kOutputPathCapacity];
bool Extracting;
uint32_t BytesDone;
uint32_t BytesAtLastUpdate;
int32_t FileCount;
uint32_t EntriesRead;
bool MeterVisible;
