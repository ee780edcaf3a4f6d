// The one export path of the window and the command line: a screen as the
// display switches show it, scaled, in any of the four formats.
#pragma once

#include "core/export/Export.h"
#include "core/export/IndexedPicture.h"
#include "core/picture/Picture.h"
#include "core/screen/Palette.h"

#include <cstdint>
#include <vector>

namespace pxw {

inline constexpr int kDefaultJpegQuality = 90;

// What is exported: the picture, the palette in use, the switches, the flash
// phase shown, and whether the Flash switch is on (then a GIF of a picture
// that flashes blinks).
struct ExportSource {
    Picture picture;
    Palette palette = defaultPalette();
    DisplayOptions options{};
    std::uint8_t flashPhase = 0;
    bool flash = false;
};

// The picture of source at scale (clamped to 1..8), as shown now.
IndexedPicture exportPicture(const ExportSource& source, int scale);

// The file bytes of source exported as format at scale (clamped to 1..8,
// nearest neighbour): BMP and JPEG of the picture as shown (JPEG at quality
// 1..100), PNG with the picture's palette (16 entries, up to 256 for blended
// or own colours), GIF likewise; a GIF of a picture
// that flashes while flash is on holds the two flash phases, 0 then
// 1, swapping every 0.32 s for ever. At scale 1 the BMP holds the colours
// renderPicture gives, pixel for pixel. Throws PlatformError when the encoder fails.
std::vector<std::uint8_t> encodeExport(ExportFormat format, const ExportSource& source, int scale,
                                       int jpegQuality = kDefaultJpegQuality);

}  // namespace pxw
