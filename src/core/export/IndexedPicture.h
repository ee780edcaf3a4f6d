// A picture as palette indices: what every export encodes, so that PNG and
// GIF keep the palette (16 entries, or up to 256 shown colours) and BMP and JPEG
// get the same pixels.
#pragma once

#include "core/export/Export.h"
#include "core/picture/Picture.h"
#include "core/screen/Palette.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pxw {

inline constexpr int kMinExportScale = 1;
inline constexpr int kMaxExportScale = 8;

// width x height palette indices, row 0 at the top, and the palette they
// index, blue, green, red bytes per entry: for a picture of 16 colours the
// one in use (entry k the colour index k shows), else the picture's shown
// colours, at most 256.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width * height, rows top to bottom
    std::vector<std::uint8_t> palette;  // 3 bytes per entry
    std::size_t entries() const { return palette.size() / 3; }
    bool operator==(const IndexedPicture&) const = default;
};

// picture as shown in flashPhase under options, as palette indices: pixel
// (x, y) is palette[result.indices[y * width + x]] exactly where
// renderPicture writes that colour.
IndexedPicture indexedPicture(const Picture& picture, const Palette& palette, std::uint8_t flashPhase,
                              DisplayOptions options);

// picture with every pixel made a factor x factor square (nearest neighbour).
IndexedPicture scaledUp(IndexedPicture picture, int factor);

// picture shrunk to width x height (each side at least 1 and no larger than
// the picture's) by averaging, in linear light, the area each pixel of the
// result covers: result pixel (x, y) covers picture columns x * W / width to
// (x + 1) * W / width and the rows likewise (W the picture's width), part
// pixels weighted by the part covered. The palette's colours are taken as
// sRGB, turned into linear light, averaged and turned back, so a patch of
// alternating black and white lines becomes the grey the eye sees from afar
// (188 of 255, not 128). As 3-byte pixels (blue, green, red), rows width * 3
// bytes apart.
std::vector<std::uint8_t> averagedDownBgr(const IndexedPicture& picture, int width, int height);

// The picture as 24-bit rows in blue, green, red order, the renderer's form.
std::vector<std::uint8_t> bgrPixels(const IndexedPicture& picture);

// The rows view of pixels made by bgrPixels from picture.
PictureRows pictureRows(const IndexedPicture& picture, const std::vector<std::uint8_t>& pixels);

}  // namespace pxw
