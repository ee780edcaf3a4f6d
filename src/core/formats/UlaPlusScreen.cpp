/*
 * Decodes a ULA+ screen twice over. Its first 6912 bytes go through the standard decoder for the
 * ordinary codes. Then the same bitmap and attributes are read again into ownPixels, whose codes
 * index a palette built from the trailing bytes.
 */
#include "core/formats/UlaPlusScreen.h"

#include "core/formats/StandardScreen.h"

#include <algorithm>
#include <array>

namespace pxw {
namespace {

constexpr std::size_t kPaletteOffset = kScreenBytes;

Picture decode(std::span<const std::uint8_t> bytes)
{
    // Bytes a shorter file lacks read as a blank screen and a black palette.
    std::array<std::uint8_t, kUlaPlusBytes> file{};
    // The fill comes before the copy, so any attributes the file has replace kBlankAttribute.
    std::fill(file.begin() + kPixelBytes, file.begin() + kScreenBytes, kBlankAttribute);
    const std::size_t have = std::min(bytes.size(), kUlaPlusBytes);
    std::copy_n(bytes.begin(), have, file.begin());

    Picture picture = decodeStandardScreen(std::span<const std::uint8_t>(file).first(kScreenBytes));
    picture.ownPalette.resize(kOwnPaletteEntries);
    // Entry k comes from byte 6912 + k.
    for (std::size_t k = 0; k < picture.ownPalette.size(); ++k)
        picture.ownPalette[k] = ulaPlusColour(file[kPaletteOffset + k]);
    // One code per pixel in row order, the same count as pixels.
    picture.ownPixels.resize(picture.pixels.size());
    std::uint8_t* out = picture.ownPixels.data();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int c = 0; c < kScreenColumns; ++c) {
            const std::uint8_t bits = file[pixelOffset(y, c)];
            const std::uint8_t attr = file[attributeOffset(y, c)];
            for (int bit = 0; bit < 8; ++bit) {
                // For attribute 0x47, ink pixels take entry 16 + 7 = 23 and paper pixels take 16 +
                // 8 + 0 = 24.
                const bool ink = (bits & (0x80 >> bit)) != 0;
                *out++ = pixelCode(ulaPlusEntry(attr, ink), ink);
            }
        }
    }
    picture.cutShort = have < kUlaPlusBytes;
    picture.sourceBytes = have;
    return picture;
}

}  // namespace

// No extension of its own: it is a screen file, known by its size.
const PictureFormat kUlaPlusFormat{
    .name = "ULA+ screen",
    .mimeType = "image/x-zx-spectrum-screen",
    .fileBytes = kUlaPlusBytes,
    .decode = decode,
    .recognisedBySize = true,
    .kind = "a ULA+ screen",
};

}  // namespace pxw
