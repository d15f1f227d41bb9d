// Loads the stored texts once, as start-up does, so host tests can use MessageText.
#pragma once

#include "image/message_catalog.h"
#include "startup/prepare_image.h"

inline void LoadCatalogForTests() {
  if (MessageCatalog) return;
  AllocWorkBuffers();
  LoadMessageCatalog();
}
