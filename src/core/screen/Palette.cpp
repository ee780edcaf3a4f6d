/*
 * Packs palette entries into integer colour values and back, and builds the default palette from
 * the colour-number bits.
 */
#include "core/screen/Palette.h"

namespace pxw {

std::uint32_t paletteColorValue(const Palette& palette, int k)
{
    const auto* e = &palette[static_cast<std::size_t>(k) * 3];
    return static_cast<std::uint32_t>(e[0]) << 16 | static_cast<std::uint32_t>(e[1]) << 8 | e[2];
}

void setPaletteColorValue(Palette& palette, int k, std::uint32_t value)
{
    auto* e = &palette[static_cast<std::size_t>(k) * 3];
    e[0] = static_cast<std::uint8_t>(value >> 16);
    e[1] = static_cast<std::uint8_t>(value >> 8);
    e[2] = static_cast<std::uint8_t>(value);
}

Palette defaultPalette()
{
    Palette p{};
    for (int k = 0; k < kPaletteEntries; ++k) {
        // Colour number bits: 0 blue, 1 red, 2 green.
        const std::uint8_t level = k < 8 ? 200 : 255;
        const int n = k & 7;
        auto* e = &p[static_cast<std::size_t>(k) * 3];
        // Colour 6 (yellow, bits 1 and 2) gives blue 0, green 200, red 200, so its value is 200 *
        // 256 + 200 = 51400; entry 8 has no bits and stays black.
        e[0] = (n & 1) ? level : 0;
        e[1] = (n & 4) ? level : 0;
        e[2] = (n & 2) ? level : 0;
    }
    return p;
}

}  // namespace pxw
