// The stub's texts and dialog templates as the builder stores them right after the image
// (image/catalog_sizes.h gives the layout).
#pragma once

#include <stdint.h>

#include <vector>

std::vector<uint8_t> StoredCatalogBytes();
