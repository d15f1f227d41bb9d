// Storage of the switches record.
#include "control/switches.h"

SwitchRecord Switches;
