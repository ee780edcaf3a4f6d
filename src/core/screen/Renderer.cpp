#include "core/screen/Renderer.h"

#include <array>
#include <bit>
#include <cstring>

namespace pxw {
namespace {

// The 8 pixels of one pixel byte become 24 output bytes, handled as three
// 64-bit words: out = paper ^ ((paper ^ ink) & mask), where mask has 0xFF in
// the three bytes of every set pixel. This keeps the inner loop free of
// branches and per-pixel stores. A fourth, unused word pads each run to 32
// bytes, so table lookups are shifts and no run straddles a cache line.
struct alignas(32) Words {
    std::uint64_t w[4];
    constexpr std::uint64_t& operator[](int i) { return w[i]; }
    constexpr const std::uint64_t& operator[](int i) const { return w[i]; }
};

constexpr std::array<Words, 256> makeMasks()
{
    std::array<Words, 256> masks{};
    for (int p = 0; p < 256; ++p) {
        std::array<std::uint8_t, 24> bytes{};
        for (int j = 0; j < 8; ++j) {
            if (p & (0x80 >> j)) {
                bytes[3 * j] = bytes[3 * j + 1] = bytes[3 * j + 2] = 0xFF;
            }
        }
        for (int w = 0; w < 3; ++w) {
            std::uint64_t v = 0;
            for (int b = 7; b >= 0; --b)
                v = v << 8 | bytes[8 * w + b];  // little-endian word order
            masks[p][w] = v;
        }
    }
    return masks;
}

constexpr std::array<Words, 256> kMasks = makeMasks();

// Eight copies of palette entry index, as the three words of a 24-byte run.
Words colourRun(const Palette& palette, int index)
{
    std::array<std::uint8_t, 24> bytes{};
    const auto* e = &palette[static_cast<std::size_t>(index) * 3];
    for (int j = 0; j < 8; ++j)
        std::memcpy(&bytes[3 * j], e, 3);
    Words w{};
    std::memcpy(w.w, bytes.data(), bytes.size());
    return w;
}

static_assert(std::endian::native == std::endian::little, "the masks assume little-endian words");

}  // namespace

int pixelPaletteIndex(bool pixelSet, std::uint8_t attr, std::uint8_t flashPhase, DisplayOptions options)
{
    int index;
    if (!options.color) {
        index = pixelSet ? 7 : 0;
    } else {
        const bool exchanged = flashPhase != 0 && (attr & kFlashBit) != 0;
        index = (pixelSet != exchanged) ? attributeInk(attr) : attributePaper(attr);
    }
    if (options.brightness && (attr & kBrightBit) != 0)
        index += 8;
    if (options.inverse)
        index = 15 - index;
    return index;
}

void renderScreen(const ScreenData& screen, const Palette& palette, std::uint8_t flashPhase,
                  DisplayOptions options, std::uint8_t* rows, std::ptrdiff_t stride)
{
    // The 24-byte run of each palette entry, then for every attribute value
    // its paper run and the paper ^ ink difference.
    std::array<Words, kPaletteEntries> colour;
    for (int k = 0; k < kPaletteEntries; ++k)
        colour[static_cast<std::size_t>(k)] = colourRun(palette, k);
    struct Runs {
        Words paper;
        Words diff;
    };
    std::array<Runs, 256> runs;
    for (int a = 0; a < 256; ++a) {
        const auto attr = static_cast<std::uint8_t>(a);
        const Words& paper = colour[static_cast<std::size_t>(pixelPaletteIndex(false, attr, flashPhase, options))];
        const Words& ink = colour[static_cast<std::size_t>(pixelPaletteIndex(true, attr, flashPhase, options))];
        runs[static_cast<std::size_t>(a)] = {paper, {{paper[0] ^ ink[0], paper[1] ^ ink[1], paper[2] ^ ink[2], 0}}};
    }

    // Cell by cell, so each attribute is looked up once for its 8 pixel rows.
    for (int cellRow = 0; cellRow < kScreenHeight / 8; ++cellRow) {
        const int top = cellRow * 8;
        const std::uint8_t* pixels = &screen[pixelOffset(top, 0)];
        const std::uint8_t* attrs = &screen[attributeOffset(top, 0)];
        std::uint8_t* cellOut = rows + static_cast<std::ptrdiff_t>(top) * stride;
        for (int c = 0; c < kScreenColumns; ++c, cellOut += 24) {
            const Runs& r = runs[attrs[c]];
            std::uint8_t* out = cellOut;
            for (int line = 0; line < 8; ++line, out += stride) {
                const Words& m = kMasks[pixels[line * 256 + c]];
                const std::uint64_t w[3] = {r.paper[0] ^ (r.diff[0] & m[0]), r.paper[1] ^ (r.diff[1] & m[1]),
                                            r.paper[2] ^ (r.diff[2] & m[2])};
                std::memcpy(out, w, sizeof w);
            }
        }
    }
}

}  // namespace pxw
