// Border screens (.bsc): a standard screen with the colours of the border
// around it, 384 x 304 pixels (see BorderedScreen.h for the border).
//
// Layout (11136 bytes):
//   0 .. 6911      a standard 6912-byte screen, drawn at (64, 64)
//   6912 .. 11135  the border's 4224 bytes
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kBorderScreenBytes = 11136;

extern const PictureFormat kBorderScreenFormat;

}  // namespace pxw
