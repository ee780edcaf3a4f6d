// Timex hi-colour pictures: a .scr, or a file of unknown extension, of
// exactly 12288 bytes. The Timex machines' second display mode gives every
// pixel row of every 8-pixel column its own attribute, and keeps the
// attributes in the bitmap's own interleaved order.
//
// Layout (12288 bytes):
//   0 .. 6143      the standard screen's bitmap
//   6144 .. 12287  attributes laid out as the bitmap: row y, column c at
//                  6144 + pixelOffset(y, c)
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kTimexHiColourBytes = 12288;

extern const PictureFormat kTimexHiColourFormat;

}  // namespace pxw
