// Linear multicolour 8x1 pictures (.mc): a bitmap whose rows lie in
// display order, with an attribute for every pixel row of every 8-pixel
// column.
//
// Layout (12288 bytes):
//   0 .. 6143      bitmap, 32 bytes a pixel row: row y at y * 32
//   6144 .. 12287  attributes, 32 a pixel row: row y at 6144 + y * 32
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kLinearMulticolourBytes = 12288;

extern const PictureFormat kLinearMulticolourFormat;

}  // namespace pxw
