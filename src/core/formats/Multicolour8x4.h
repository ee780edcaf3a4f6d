// Multicolour 8x4 pictures (.ifl of 7680 bytes, and a .scr or a file of
// unknown extension of exactly that size): the standard screen's bitmap with
// an attribute for every four pixel rows of every 8-pixel column.
//
// Layout (7680 bytes):
//   0 .. 6143      the standard screen's bitmap
//   6144 .. 7679   attributes, 32 for each four pixel rows: row y at
//                  6144 + (y / 4) * 32
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kMulticolour8x4Bytes = 7680;

extern const PictureFormat kMulticolour8x4Format;

}  // namespace pxw
