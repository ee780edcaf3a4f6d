// Decoding a Spectrum screen into a 24-bit blue-green-red picture.
#pragma once

#include "core/screen/Palette.h"
#include "core/screen/ScreenData.h"

#include <cstddef>
#include <cstdint>

namespace pxw {

// The display switches that change how a screen is decoded (the Flash switch
// only drives the flash phase, so it is not one of them).
struct DisplayOptions {
    bool color = true;       // ink and paper colours; off: white on black
    bool brightness = true;  // the bright bit selects palette entries 8..15
    bool inverse = false;    // palette index k becomes 15 - k
};

// The palette index of a pixel of a cell with attribute attr: of its ink when
// pixelSet, of its paper otherwise. Ink and paper change places while
// flashPhase is 1 and the cell flashes, in colour mode only; the bright bit
// counts in monochrome too.
int pixelPaletteIndex(bool pixelSet, std::uint8_t attr, std::uint8_t flashPhase, DisplayOptions options);

// Decodes the 6912-byte screen at the start of screen into 256 x 192 pixels
// of 3 bytes (blue, green, red). rows points at the first byte of row 0 (the
// top row); stride is the distance in bytes between the starts of two rows.
void renderScreen(const ScreenData& screen, const Palette& palette, std::uint8_t flashPhase,
                  DisplayOptions options, std::uint8_t* rows, std::ptrdiff_t stride);

}  // namespace pxw
