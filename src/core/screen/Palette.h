// The 16-colour palette: entry k holds blue, green, red of palette index k;
// 0..7 are black, blue, red, magenta, green, cyan, yellow, white and 8..15
// their bright versions.
#pragma once

#include <array>
#include <cstdint>

namespace pxw {

inline constexpr int kPaletteEntries = 16;
using Palette = std::array<std::uint8_t, kPaletteEntries * 3>;

// The colour value of entry k as one integer: blue * 65536 + green * 256 + red.
std::uint32_t paletteColorValue(const Palette& palette, int k);

// Stores an integer colour value (red in the low byte, bits 24..31 ignored)
// into entry k.
void setPaletteColorValue(Palette& palette, int k, std::uint32_t value);

// The default palette: level 200 for the normal colours, 255 for the bright
// ones, bright black equal to black.
Palette defaultPalette();

}  // namespace pxw
