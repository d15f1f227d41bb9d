// The overwrite question, the one question of the program that a message box cannot ask:
// Yes, Yes to all, No, No to all and Cancel. On Windows it is the stub's own stored
// dialog (ui/overwrite_dialog.cc); on the host a recorded Yes/No/Cancel box
// (host/host_boxes.cc), answered from the same queue and chooser as every other box.
#pragma once

#include "platform/win32.h"

// Asks on a dialog owned by `owner`, the question read in codePage; the id of the button chosen: IDYES, IDNO, IDCANCEL,
// IDC_YESTOALL or IDC_NOTOALL (image/dialog_controls.h). Any other value (the dialog could
// not be shown) counts as Cancel.
int AskOverwriteQuestion(HWND owner, LPCSTR question, UINT codePage);
