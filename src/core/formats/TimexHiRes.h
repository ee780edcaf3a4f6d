// Timex hi-res pictures: a .scr, or a file of unknown extension, of exactly
// 12289 bytes. The Timex machines' 512-column mode takes its even byte
// columns from one bitmap and its odd ones from a second, all in one colour
// pair.
//
// Layout (12289 bytes):
//   0 .. 6143      byte columns 0, 2, 4 ... 62 as a standard bitmap: row y,
//                  column 2c at pixelOffset(y, c)
//   6144 .. 12287  byte columns 1, 3, 5 ... 63 alike
//   12288          bits 3-5: the ink colour (bright); the paper is its RGB
//                  complement (7 - ink, bright)
//
// The picture is 512 x 384: each pixel row shows twice, so that it keeps the
// standard screen's proportions. Its colours are fixed (Color and
// Brightness do not switch them).
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>
#include <cstdint>

namespace pxw {

inline constexpr std::size_t kTimexHiResBytes = 12289;
inline constexpr int kTimexHiResWidth = 512;
inline constexpr int kTimexHiResHeight = 384;

extern const PictureFormat kTimexHiResFormat;

}  // namespace pxw
