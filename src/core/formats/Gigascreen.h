// Gigascreen pictures (.img of 13824 bytes): two standard screens shown
// alternately, which the eye sees as the mean of their colours.
//
// Layout (13824 bytes):
//   0 .. 6911       the first frame, a standard screen
//   6912 .. 13823   the second frame, a standard screen
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>

namespace pxw {

inline constexpr std::size_t kGigascreenBytes = 13824;

extern const PictureFormat kGigascreenFormat;

}  // namespace pxw
