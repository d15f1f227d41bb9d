// Loads the stored texts once, as start-up does, so host tests can use MessageText and
// format messages into MessageBuffer. Start-up's loader ends the process when the decoder
// fails on them, which would blame whichever test ran first: the decoder is tried on the
// texts here first, and a fault fails the test with its cause.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/startup_state.h"
#include "decode/inflate.h"
#include "image/catalog_data.h"
#include "image/catalog_sizes.h"
#include "image/message_catalog.h"
#include "platform/win32.h"
#include "startup/prepare_image.h"

// Why the decoder cannot inflate the stored texts' stream, or "" when it can.
inline std::string CatalogInflateFailure(const uint8_t* stream, uint32_t length) {
  std::vector<uint8_t> block(kCatalogBlockSize, 0);
  const int result = InflateGuardedBlock(stream, length, block.data());
  if (result == kInflateOk) return "";
  const char* cause = result == kInflateBadData    ? "bad data"
                      : result == kInflateBadBlock ? "a bad block"
                      : result == kInflateNoMemory ? "no memory for its tables"
                                                   : "an unknown result";
  return "the decoder fails on the stored texts (" + std::string(cause) + ", result " + std::to_string(result) +
         "): a decoder fault, not a fault of the test that ran";
}

// Loads the texts with the work buffers in place; on a decoder fault the test fails with
// its cause, and every text reads as empty so that the run goes on to its other tests.
inline void LoadCatalogOrFail() {
  if (MessageCatalog) return;
  const std::string failure = CatalogInflateFailure(CatalogStream1, kCatalogStream1Length);
  if (failure.empty()) {
    LoadMessageCatalog();
    return;
  }
  ADD_FAILURE() << failure;
  MessageCatalog = static_cast<char*>(GlobalAlloc(GPTR, kCatalogBlockSize));
}

inline void LoadCatalogForTests() {
  static char messages[kMessageBufferSize];
  if (!MessageBuffer) MessageBuffer = messages;
  if (MessageCatalog) return;
  AllocWorkBuffers();
  LoadCatalogOrFail();
}
