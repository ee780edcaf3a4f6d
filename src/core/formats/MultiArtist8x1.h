// MultiArtist mixed 8x1 pictures (.mg1 of 19456 bytes): two frames whose
// middle 16 columns have an attribute for every pixel row and whose outer
// columns (0-7 and 24-31) one for every 8 x 8 cell.
//
// Layout (19456 bytes):
//   0 .. 4          "MGH", 1, 1
//   256, 6400       frame 1's and frame 2's bitmaps (standard, 6144 bytes)
//   12544           frame 1, columns 8-23: row y, column c at 12544 + y * 16 + (c - 8)
//   15616           frame 2, likewise
//   18688           frame 1, columns 0-7 and 24-31: cell row r at 18688 + r * 16 + c
//                   (c < 8) or + (c - 16) (c >= 24)
//   19072           frame 2, likewise
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kMultiArtist8x1Bytes = 19456;

extern const PictureFormat kMultiArtist8x1Format;

}  // namespace pxw
