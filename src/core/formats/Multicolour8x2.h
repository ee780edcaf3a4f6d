// Multicolour 8x2 pictures (.ifl of 9216 bytes): the standard screen's
// bitmap with an attribute for every two pixel rows of every 8-pixel column.
//
// Layout (9216 bytes):
//   0 .. 6143      the standard screen's bitmap
//   6144 .. 9215   attributes, 32 for each pair of pixel rows: rows y and
//                  y + 1 (y even) at 6144 + (y / 2) * 32
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kMulticolour8x2Bytes = 9216;

extern const PictureFormat kMulticolour8x2Format;

}  // namespace pxw
