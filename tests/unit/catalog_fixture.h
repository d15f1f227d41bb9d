// Loads the stored texts once, as start-up does, so host tests can use MessageText and
// format messages into MessageBuffer.
#pragma once

#include "control/startup_state.h"
#include "image/message_catalog.h"
#include "startup/prepare_image.h"

inline void LoadCatalogForTests() {
  static char messages[kMessageBufferSize];
  if (!MessageBuffer) MessageBuffer = messages;
  if (MessageCatalog) return;
  AllocWorkBuffers();
  LoadMessageCatalog();
}
