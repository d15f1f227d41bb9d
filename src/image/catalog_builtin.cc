// The host's catalogue streams: the builder's own copy of what it stores after the stub,
// so that its checks and extraction show the stub's texts without reading them from a file.
#include "image/catalog_data.h"
#include "image/message_catalog.h"

bool FindCatalogStreams() {
  CatalogStreams = {CatalogStream1,          kCatalogStream1Length, PasswordStream, kPasswordStreamLength,
                    kCatalogTextAreaLength,  CatalogOffsets,        nullptr};
  return true;
}
