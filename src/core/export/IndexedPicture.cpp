#include "core/export/IndexedPicture.h"

#include <algorithm>
#include <array>
#include <map>

namespace pxw {

IndexedPicture indexedPicture(const Picture& picture, const Palette& palette, std::uint8_t flashPhase,
                              DisplayOptions options)
{
    IndexedPicture out;
    out.width = picture.width;
    out.height = picture.height;
    if (!isTwoFrame(picture) && !showsOwnPalette(picture, options)) {
        out.palette.assign(palette.begin(), palette.end());
        const std::array<std::uint8_t, 256> table = shownIndexTable(options);
        const std::vector<std::uint8_t>& codes = shownCodes(picture, flashPhase);
        out.indices.resize(codes.size());
        std::transform(codes.begin(), codes.end(), out.indices.begin(),
                       [&](std::uint8_t code) { return table[code]; });
        return out;
    }
    // Keys (at most 256) to entries: one entry per distinct colour of either
    // flash phase, in the order of the keys, so both phases share a palette.
    const ShownColours shown = shownColours(picture, palette, options);
    out.indices = shownKeys(picture, flashPhase, options);
    std::array<bool, 256> used{};
    for (const std::uint8_t key : out.indices)
        used[key] = true;
    if (flashes(picture, options)) {
        for (const std::uint8_t key : shownKeys(picture, flashPhase != 0 ? 0 : 1, options))
            used[key] = true;
    }
    std::array<std::uint8_t, 256> entryOf{};
    std::map<std::uint32_t, std::uint8_t> entryOfColour;
    for (std::size_t key = 0; key < used.size(); ++key) {
        if (!used[key])
            continue;
        const Rgb c = shown.colours[key];
        const std::uint32_t value = std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
        const auto [at, added] = entryOfColour.emplace(value, static_cast<std::uint8_t>(out.entries()));
        if (added)
            out.palette.insert(out.palette.end(), {c.blue, c.green, c.red});
        entryOf[key] = at->second;
    }
    for (std::uint8_t& index : out.indices)
        index = entryOf[index];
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
        const std::size_t at = static_cast<std::size_t>(index) * 3;
        const bool known = at + 3 <= picture.palette.size();
        *o++ = known ? picture.palette[at] : 0;
        *o++ = known ? picture.palette[at + 1] : 0;
        *o++ = known ? picture.palette[at + 2] : 0;
    }
    return out;
}

PictureRows pictureRows(const IndexedPicture& picture, const std::vector<std::uint8_t>& pixels)
{
    return {pixels.data(), picture.width, picture.height, static_cast<std::ptrdiff_t>(picture.width) * 3};
}

}  // namespace pxw
