// Multicolour 8x1 pictures (.mlt): the standard screen's bitmap with an
// attribute for every pixel row of every 8-pixel column.
//
// Layout (12288 bytes):
//   0 .. 6143      the standard screen's bitmap
//   6144 .. 12287  attributes, 32 a pixel row: row y at 6144 + y * 32
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kMulticolour8x1Bytes = 12288;

extern const PictureFormat kMulticolour8x1Format;

}  // namespace pxw
