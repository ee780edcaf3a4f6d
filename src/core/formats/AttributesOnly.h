// Attributes-only pictures (.atr, .53c): the 768 attributes of a standard
// screen without its bitmap, drawn over a checkerboard so that every cell
// shows both its ink and its paper: pixel (x, y) is ink where x + y is odd.
//
// Layout (768 bytes): attributes, one per 8 x 8 cell, 24 rows of 32 cells.
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kAttributesOnlyBytes = 768;

extern const PictureFormat kAttributesOnlyFormat;

}  // namespace pxw
