#include "core/export/IndexedPicture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pxw {

IndexedPicture indexedScreen(const ScreenData& screen, const Palette& palette, std::uint8_t flashPhase,
                             DisplayOptions options)
{
    IndexedPicture out;
    out.width = kScreenWidth;
    out.height = kScreenHeight;
    out.palette = palette;
    out.indices.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    // The ink and paper index of every attribute value, looked up once.
    std::array<std::uint8_t, 256> inks{};
    std::array<std::uint8_t, 256> papers{};
    for (int a = 0; a < 256; ++a) {
        const auto attr = static_cast<std::uint8_t>(a);
        inks[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(pixelPaletteIndex(true, attr, flashPhase, options));
        papers[static_cast<std::size_t>(a)] =
            static_cast<std::uint8_t>(pixelPaletteIndex(false, attr, flashPhase, options));
    }
    // Eight index bytes at a time: each pixel byte selects, per bit, the
    // ink's or the paper's index through a mask of 0x00 / 0xFF bytes.
    static const std::array<std::uint64_t, 256> masks = [] {
        std::array<std::uint64_t, 256> m{};
        for (int b = 0; b < 256; ++b) {
            std::uint8_t bytes[8];
            for (int bit = 0; bit < 8; ++bit)
                bytes[bit] = (b & (0x80 >> bit)) ? 0xFF : 0x00;
            std::memcpy(&m[static_cast<std::size_t>(b)], bytes, sizeof bytes);
        }
        return m;
    }();
    constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
    std::uint8_t* p = out.indices.data();
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::uint8_t* bitsRow = &screen[pixelOffset(y, 0)];
        const std::uint8_t* attrRow = &screen[attributeOffset(y, 0)];
        for (int c = 0; c < kScreenColumns; ++c, p += 8) {
            const std::uint64_t paper = papers[attrRow[c]] * kEveryByte;
            const std::uint64_t ink = inks[attrRow[c]] * kEveryByte;
            const std::uint64_t eight = paper ^ ((paper ^ ink) & masks[bitsRow[c]]);
            std::memcpy(p, &eight, sizeof eight);
        }
    }
    return out;
}

bool hasFlashingCells(const ScreenData& screen, DisplayOptions options)
{
    if (!options.color)
        return false;
    const auto attributes = screen.begin() + static_cast<std::ptrdiff_t>(kPixelBytes);
    return std::any_of(attributes, attributes + static_cast<std::ptrdiff_t>(kAttributeBytes),
                       [](std::uint8_t a) { return (a & kFlashBit) != 0; });
}

IndexedPicture scaledUp(IndexedPicture picture, int factor)
{
    factor = std::max(factor, 1);
    if (factor == 1)
        return picture;
    IndexedPicture out;
    out.width = picture.width * factor;
    out.height = picture.height * factor;
    out.palette = picture.palette;
    out.indices.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const auto outWidth = static_cast<std::size_t>(out.width);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.indices.data() + static_cast<std::size_t>(y) * picture.width;
        std::uint8_t* first = out.indices.data() + static_cast<std::size_t>(y) * factor * outWidth;
        std::uint8_t* o = first;
        for (int x = 0; x < picture.width; ++x)
            o = std::fill_n(o, factor, in[x]);
        // The other rows of the band are copies of the first.
        for (int k = 1; k < factor; ++k)
            std::copy_n(first, outWidth, first + k * outWidth);
    }
    return out;
}

IndexedPicture scaledDown(const IndexedPicture& picture, int divisor)
{
    divisor = std::max(divisor, 1);
    if (divisor == 1)
        return picture;
    IndexedPicture out;
    out.width = std::max(picture.width / divisor, 1);
    out.height = std::max(picture.height / divisor, 1);
    out.palette = picture.palette;
    out.indices.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    std::uint8_t* o = out.indices.data();
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* in = picture.indices.data() + static_cast<std::size_t>(y) * divisor * picture.width;
        for (int x = 0; x < out.width; ++x)
            *o++ = in[static_cast<std::size_t>(x) * divisor];
    }
    return out;
}

std::vector<std::uint8_t> bgrPixels(const IndexedPicture& picture)
{
    std::vector<std::uint8_t> out(picture.indices.size() * 3);
    std::uint8_t* o = out.data();
    for (const std::uint8_t index : picture.indices) {
        const std::uint8_t* entry = &picture.palette[static_cast<std::size_t>(index & 15) * 3];
        *o++ = entry[0];
        *o++ = entry[1];
        *o++ = entry[2];
    }
    return out;
}

PictureRows pictureRows(const IndexedPicture& picture, const std::vector<std::uint8_t>& pixels)
{
    return {pixels.data(), picture.width, picture.height, static_cast<std::ptrdiff_t>(picture.width) * 3};
}

}  // namespace pxw
