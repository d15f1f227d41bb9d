// The header template. A builder patches these bytes in the file; the stub reads them
// from its loaded image.
#include "image/sfx_header.h"

SfxHeaderRecord SfxHeader = {
    {0x4A, 0x4C, 0x58, 0x01, 0x73, 0x66, 0x78, 0x02}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
