// A picture as palette indices: what every export encodes, so that PNG and
// GIF keep the 16-entry palette and BMP and JPEG get the same pixels.
#pragma once

#include "core/export/Export.h"
#include "core/screen/Palette.h"
#include "core/screen/Renderer.h"
#include "core/screen/ScreenData.h"

#include <cstdint>
#include <vector>

namespace pxw {

inline constexpr int kMinExportScale = 1;
inline constexpr int kMaxExportScale = 8;

// width x height palette indices (0..15), row 0 at the top, and the palette
// they index: the one in use, so entry k is the colour index k shows.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width * height, rows top to bottom
    Palette palette{};
    bool operator==(const IndexedPicture&) const = default;
};

// The 256 x 192 picture the renderer draws for screen, as palette indices:
// pixel (x, y) is palette[result.indices[y * 256 + x]] exactly where the
// renderer wrote that colour.
IndexedPicture indexedScreen(const ScreenData& screen, const Palette& palette, std::uint8_t flashPhase,
                             DisplayOptions options);

// True when the picture of screen changes with the flash phase: colour mode
// on and some cell has its flash bit set.
bool hasFlashingCells(const ScreenData& screen, DisplayOptions options);

// picture with every pixel made a factor x factor square (nearest neighbour).
IndexedPicture scaledUp(IndexedPicture picture, int factor);

// picture shrunk by an integer divisor: pixel (x, y) of the result is pixel
// (x * divisor, y * divisor) of picture (nearest neighbour); the size is the
// picture's divided by divisor, rounded down, but at least 1 x 1.
IndexedPicture scaledDown(const IndexedPicture& picture, int divisor);

// The picture as 24-bit rows in blue, green, red order, the renderer's form.
std::vector<std::uint8_t> bgrPixels(const IndexedPicture& picture);

// The rows view of pixels made by bgrPixels from picture.
PictureRows pictureRows(const IndexedPicture& picture, const std::vector<std::uint8_t>& pixels);

}  // namespace pxw
