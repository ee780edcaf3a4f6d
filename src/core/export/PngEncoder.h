// PNG encoding through libpng: an indexed-colour file with the picture's
// 16-entry palette, 4 bits per pixel.
#pragma once

#include "core/export/IndexedPicture.h"

#include <cstdint>
#include <vector>

namespace pxw {

// The PNG file of picture: colour type palette, the 16 entries of its
// palette in index order. Throws PlatformError "Cannot encode PNG: <libpng's
// message>" when libpng fails (an empty picture, memory).
std::vector<std::uint8_t> encodePng(const IndexedPicture& picture);

}  // namespace pxw
