// Storage of the user interface state.
#include "ui/ui_state.h"

HFONT DialogFont;
UINT_PTR MeterTimer;
