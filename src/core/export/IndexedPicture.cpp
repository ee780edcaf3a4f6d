#include "core/export/IndexedPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace pxw {

IndexedPicture indexedPicture(const Picture& picture, const Palette& palette, std::uint8_t flashPhase,
                              DisplayOptions options)
{
    IndexedPicture out;
    out.width = picture.width;
    out.height = picture.height;
    if (isOrdinary(picture, options)) {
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

namespace {

double linearFromSrgb(std::uint8_t value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t srgbFromLinear(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
}

// The picture pixels along one axis that each of count result pixels covers
// when length pixels shrink to count, with the length of each overlap in
// units of 1 / count of a picture pixel: result pixel k covers [k * length,
// (k + 1) * length) in those units, picture pixel i [i * count, (i + 1) *
// count), so the weights are whole numbers summing to length.
struct Cover {
    int pixel;
    long long weight;
};

std::vector<std::vector<Cover>> coverage(int length, int count)
{
    std::vector<std::vector<Cover>> covers(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const long long from = static_cast<long long>(k) * length;
        const long long to = from + length;
        for (long long i = from / count; i * count < to; ++i) {
            const long long overlap = std::min(to, (i + 1) * count) - std::max(from, i * count);
            if (overlap > 0)
                covers[static_cast<std::size_t>(k)].push_back({static_cast<int>(i), overlap});
        }
    }
    return covers;
}

}  // namespace

std::vector<std::uint8_t> averagedDownBgr(const IndexedPicture& picture, int width, int height)
{
    width = std::clamp(width, 1, std::max(picture.width, 1));
    height = std::clamp(height, 1, std::max(picture.height, 1));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    if (picture.width <= 0 || picture.height <= 0)
        return out;
    // Each palette entry's channels in linear light (up to 256 entries: own
    // and blended colours); an index past the palette reads black.
    std::vector<double> linear(256 * 3, 0.0);
    for (std::size_t k = 0; k < std::min(linear.size(), picture.palette.size()); ++k)
        linear[k] = linearFromSrgb(picture.palette[k]);

    // Across first: every picture row shrunk to width pixels, still summed
    // with the weights (in units of 1 / width of a pixel).
    const std::vector<std::vector<Cover>> across = coverage(picture.width, width);
    const std::vector<std::vector<Cover>> down = coverage(picture.height, height);
    const auto rowLength = static_cast<std::size_t>(width) * 3;
    std::vector<double> rows(rowLength * static_cast<std::size_t>(picture.height), 0.0);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.indices.data() + static_cast<std::size_t>(y) * picture.width;
        double* row = rows.data() + static_cast<std::size_t>(y) * rowLength;
        for (int x = 0; x < width; ++x) {
            for (const Cover& c : across[static_cast<std::size_t>(x)]) {
                const double* entry = &linear[static_cast<std::size_t>(in[c.pixel]) * 3];
                for (int ch = 0; ch < 3; ++ch)
                    row[x * 3 + ch] += static_cast<double>(c.weight) * entry[ch];
            }
        }
    }
    // Then down, dividing by the whole area each result pixel covers.
    const double area = static_cast<double>(picture.width) * static_cast<double>(picture.height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* o = out.data() + static_cast<std::size_t>(y) * rowLength;
        for (std::size_t i = 0; i < rowLength; ++i) {
            double sum = 0.0;
            for (const Cover& c : down[static_cast<std::size_t>(y)])
                sum += static_cast<double>(c.weight) * rows[static_cast<std::size_t>(c.pixel) * rowLength + i];
            o[i] = srgbFromLinear(sum / area);
        }
    }
    return out;
}

std::vector<std::uint8_t> bgrPixels(const IndexedPicture& picture)
{
    // Every index has an entry: black beyond the palette's end.
    std::array<std::uint8_t, 256 * 3> colours{};
    std::copy_n(picture.palette.begin(), std::min(picture.palette.size(), colours.size()), colours.begin());
    std::vector<std::uint8_t> out(picture.indices.size() * 3);
    std::uint8_t* o = out.data();
    for (const std::uint8_t index : picture.indices) {
        const std::uint8_t* c = &colours[static_cast<std::size_t>(index) * 3];
        *o++ = c[0];
        *o++ = c[1];
        *o++ = c[2];
    }
    return out;
}

PictureRows pictureRows(const IndexedPicture& picture, const std::vector<std::uint8_t>& pixels)
{
    return {pixels.data(), picture.width, picture.height, static_cast<std::ptrdiff_t>(picture.width) * 3};
}

}  // namespace pxw
