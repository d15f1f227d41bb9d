// Lays out the generated catalogue streams in their stored form.
#include "builder/sfx/stored_catalog.h"

#include "format/le_fields.h"
#include "image/catalog_data.h"

namespace {
// Appends value as four bytes, in the order Write32 lays them out.
void Append32(std::vector<uint8_t>* out, uint32_t value) {
  uint8_t bytes[4];
  Write32(bytes, value);
  out->insert(out->end(), bytes, bytes + 4);
}
}  // namespace

// Three 32-bit lengths and the offset table come first, then the catalogue stream and the password
// stream; the text area's length is recorded, but its bytes are not appended here.
std::vector<uint8_t> StoredCatalogBytes() {
  std::vector<uint8_t> stored;
  Append32(&stored, kCatalogStream1Length);
  Append32(&stored, kPasswordStreamLength);
  Append32(&stored, kCatalogTextAreaLength);
  for (int id = 0; id < kCatalogOffsetCount; ++id) Append32(&stored, CatalogOffsets[id]);
  stored.insert(stored.end(), CatalogStream1, CatalogStream1 + kCatalogStream1Length);
  stored.insert(stored.end(), PasswordStream, PasswordStream + kPasswordStreamLength);
  return stored;
}
