// Storage of the installer's state.
#include "control/installer_state.h"

InstallerRecord Installer;
