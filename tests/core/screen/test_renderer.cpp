// Decoding screens into 24-bit pictures under the display switches.
#include "core/screen/Renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace pxw {
namespace {

// A palette whose 16 entries are all different, so every written pixel tells
// which palette index produced it.
Palette probePalette()
{
    Palette p{};
    for (int k = 0; k < kPaletteEntries; ++k)
        setPaletteColorValue(p, k, static_cast<std::uint32_t>(0x10000 * (k * 16 + 1) + 0x100 * k + (255 - k)));
    return p;
}

// The palette indices of a rendered picture, row by row.
struct Picture {
    std::vector<int> index = std::vector<int>(kScreenWidth * kScreenHeight, -1);
    int at(int x, int y) const { return index[static_cast<std::size_t>(y * kScreenWidth + x)]; }
};

Picture render(const ScreenData& s, DisplayOptions o, std::uint8_t phase = 0)
{
    const Palette pal = probePalette();
    std::vector<std::uint8_t> rows(kScreenWidth * 3 * kScreenHeight);
    renderScreen(s, pal, phase, o, rows.data(), kScreenWidth * 3);
    Picture pic;
    for (std::size_t i = 0; i < pic.index.size(); ++i) {
        for (int k = 0; k < kPaletteEntries; ++k) {
            if (std::equal(rows.begin() + static_cast<std::ptrdiff_t>(3 * i),
                           rows.begin() + static_cast<std::ptrdiff_t>(3 * i + 3), pal.begin() + 3 * k))
                pic.index[i] = k;
        }
    }
    return pic;
}

// A screen whose first cell (rows 0..7, x 0..7) has the given pixel byte in
// every row and the given attribute.
ScreenData oneCell(std::uint8_t pixels, std::uint8_t attr)
{
    ScreenData s{};
    for (int y = 0; y < 8; ++y)
        s[pixelOffset(y, 0)] = pixels;
    s[attributeOffset(0, 0)] = attr;
    return s;
}

TEST(Renderer, ZeroScreenIsBlackAndBrightWhiteWhenInverse)
{
    const ScreenData zero{};
    for (bool inverse : {false, true}) {
        const Picture pic = render(zero, {.inverse = inverse});
        const int want = inverse ? 15 : 0;
        for (int v : pic.index)
            ASSERT_EQ(v, want);
    }
}

TEST(Renderer, CellColoursUnderTheSwitches)
{
    // Pixel byte 0xF0 in the first cell: x 0..3 are ink pixels, x 4..7 paper.
    struct Case {
        const char* what;
        std::uint8_t attr;
        DisplayOptions options;
        std::uint8_t phase;
        int ink, paper;
    };
    const DisplayOptions plain{};
    const DisplayOptions dull{.brightness = false};
    const DisplayOptions mono{.color = false};
    const DisplayOptions inverse{.inverse = true};
    const Case cases[] = {
        {"black ink on white paper", 0x38, plain, 0, 0, 7},
        {"bright cell", 0x78, plain, 0, 8, 15},
        {"bright cell, brightness off", 0x78, dull, 0, 0, 7},
        {"flash cell, phase 0", 0xB8, plain, 0, 0, 7},
        {"flash cell, phase 1 exchanges ink and paper", 0xB8, plain, 1, 7, 0},
        {"bright flash cell, phase 1", 0xF8, plain, 1, 15, 8},
        {"monochrome ignores colours", 0x0A, mono, 0, 7, 0},
        {"monochrome ignores flash", 0x8A, mono, 1, 7, 0},
        {"monochrome keeps bright", 0x4A, mono, 0, 15, 8},
        {"monochrome bright, brightness off", 0x4A, {.color = false, .brightness = false}, 0, 7, 0},
        {"inverse: black and white", 0x38, inverse, 0, 15, 8},
        {"inverse: blue ink to bright yellow", 0x01, inverse, 0, 14, 15},
        {"inverse: bright blue ink to yellow", 0x41, inverse, 0, 6, 7},
        {"inverse after flash exchange", 0xB9, inverse, 1, 8, 14},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Picture pic = render(oneCell(0xF0, k.attr), k.options, k.phase);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(pic.at(x, y), k.ink);
            for (int x = 4; x < 8; ++x)
                EXPECT_EQ(pic.at(x, y), k.paper);
        }
        // The next cell keeps attribute 0: black on black.
        EXPECT_EQ(pic.at(8, 0), k.options.inverse ? 15 : 0);
    }
}

TEST(Renderer, BitSevenIsTheLeftmostPixel)
{
    ScreenData s{};
    s[pixelOffset(0, 0)] = 0x80;
    s[pixelOffset(191, 31)] = 0x01;
    for (int c = 0; c < kScreenColumns; ++c)
        for (int y = 0; y < kScreenHeight; ++y)
            s[attributeOffset(y, c)] = 0x07;  // white ink on black paper
    const Picture pic = render(s, {});
    int lit = 0;
    for (int v : pic.index)
        lit += v == 7;
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(pic.at(0, 0), 7);
    EXPECT_EQ(pic.at(255, 191), 7);
}

// The renderer against a plain pixel-by-pixel reading of the screen, over
// random screens and every combination of switches and phase.
TEST(Renderer, MatchesPixelByPixelDecoding)
{
    std::mt19937 rng(1234);
    ScreenData s{};
    for (auto& b : s)
        b = static_cast<std::uint8_t>(rng());
    const Palette pal = probePalette();
    for (int bits = 0; bits < 16; ++bits) {
        const DisplayOptions o{.color = (bits & 1) != 0, .brightness = (bits & 2) != 0, .inverse = (bits & 4) != 0};
        const std::uint8_t phase = (bits & 8) ? 1 : 0;
        // A wider stride than the row: the padding must stay untouched.
        constexpr std::ptrdiff_t stride = kScreenWidth * 3 + 16;
        std::vector<std::uint8_t> rows(stride * kScreenHeight, 0xAB);
        renderScreen(s, pal, phase, o, rows.data(), stride);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool set = (s[pixelOffset(y, x / 8)] & (0x80 >> (x % 8))) != 0;
                const int k = pixelPaletteIndex(set, s[attributeOffset(y, x / 8)], phase, o);
                const std::uint8_t* px = &rows[static_cast<std::size_t>(y * stride + 3 * x)];
                ASSERT_TRUE(std::equal(px, px + 3, pal.begin() + 3 * k)) << "x " << x << " y " << y << " bits " << bits;
            }
            for (std::ptrdiff_t pad = kScreenWidth * 3; pad < stride; ++pad)
                ASSERT_EQ(rows[static_cast<std::size_t>(y * stride + pad)], 0xAB);
        }
    }
}

}  // namespace
}  // namespace pxw
