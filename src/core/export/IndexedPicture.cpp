#include "core/export/IndexedPicture.h"

#include <algorithm>
#include <array>

namespace pxw {

IndexedPicture indexedPicture(const Picture& picture, const Palette& palette, std::uint8_t flashPhase,
                              DisplayOptions options)
{
    IndexedPicture out;
    out.width = picture.width;
    out.height = picture.height;
    out.palette = palette;
    const std::array<std::uint8_t, 256> table = shownIndexTable(options);
    const std::vector<std::uint8_t>& codes = shownCodes(picture, flashPhase);
    out.indices.resize(codes.size());
    std::transform(codes.begin(), codes.end(), out.indices.begin(), [&](std::uint8_t code) { return table[code]; });
    return out;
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
