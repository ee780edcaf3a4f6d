// Border multicolour pictures (.bmc4): a multicolour 8x4 screen with the
// colours of the border around it, 384 x 304 pixels (see BorderedScreen.h
// for the border).
//
// Layout (11904 bytes):
//   0 .. 6143      the standard screen's bitmap, drawn at (64, 64)
//   6144 .. 6911   attributes of the pixel rows y with y & 4 = 0: row y at
//                  6144 + (y / 8) * 32
//   6912 .. 7679   attributes of the other pixel rows: row y at
//                  6912 + (y / 8) * 32
//   7680 .. 11903  the border's 4224 bytes
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kBorderMulticolourBytes = 11904;

extern const PictureFormat kBorderMulticolourFormat;

}  // namespace pxw
