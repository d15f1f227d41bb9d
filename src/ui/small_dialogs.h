// The templates of the small dialogs, the password dialog and the overwrite question:
// from the chosen language's catalogue, else from the stored English stream.
#pragma once

#include "image/message_catalog.h"
#include "platform/win32.h"

// Fills a block of kPasswordBlockSize bytes: the stored English stream inflated (both
// templates in their places), or the chosen language's template `id` copied to `at`.
void TakeSmallDialogTemplate(BYTE* block, MessageId id, int at);
