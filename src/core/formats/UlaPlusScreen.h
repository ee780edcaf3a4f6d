// ULA+ screens (.scr of 6976 bytes): a standard screen followed by the
// 64-colour palette it is shown in.
//
// Layout (6976 bytes):
//   0 .. 6911     a standard screen
//   6912 .. 6975  the palette, one G3R3B2 byte per entry (ulaPlusColour)
// An attribute's bits 6-7 choose one of four 16-entry sets instead of
// BRIGHT and FLASH: a pixel shows entry (attr >> 6) * 16 + (ink ? attr & 7 :
// 8 + ((attr >> 3) & 7)). Nothing flashes. The picture also keeps the codes
// of the standard screen it is, shown with the ownPalette switch off.
#pragma once

#include "core/formats/Formats.h"

#include <cstddef>
#include <cstdint>

namespace pxw {

inline constexpr std::size_t kUlaPlusBytes = 6976;

// The palette entry (0..63) of a pixel of attribute attr, ink or paper.
constexpr int ulaPlusEntry(std::uint8_t attr, bool ink)
{
    return (attr >> 6) * 16 + (ink ? attr & 7 : 8 + ((attr >> 3) & 7));
}

extern const PictureFormat kUlaPlusFormat;

}  // namespace pxw
