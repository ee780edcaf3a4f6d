// Decoding standard screens into pictures and colouring them under the
// display switches.
#include "core/formats/StandardScreen.h"
#include "core/picture/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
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

using Screen = std::vector<std::uint8_t>;

// The palette indices of a rendered picture, row by row.
struct Shown {
    std::vector<int> index = std::vector<int>(kScreenWidth * kScreenHeight, -1);
    int at(int x, int y) const { return index[static_cast<std::size_t>(y * kScreenWidth + x)]; }
};

Shown render(const Screen& s, DisplayOptions o, std::uint8_t phase = 0)
{
    const Palette pal = probePalette();
    std::vector<std::uint8_t> rows(kScreenWidth * 3 * kScreenHeight);
    renderPictureBgr(decodeStandardScreen(s), pal, phase, o, rows.data(), kScreenWidth * 3);
    Shown pic;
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
Screen oneCell(std::uint8_t pixels, std::uint8_t attr)
{
    Screen s(kScreenBytes, 0);
    for (int y = 0; y < 8; ++y)
        s[pixelOffset(y, 0)] = pixels;
    s[attributeOffset(0, 0)] = attr;
    return s;
}

TEST(Renderer, ZeroScreenIsBlackAndBrightWhiteWhenInverse)
{
    const Screen zero(kScreenBytes, 0);
    for (bool inverse : {false, true}) {
        const Shown pic = render(zero, {.inverse = inverse});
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
        const Shown pic = render(oneCell(0xF0, k.attr), k.options, k.phase);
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
    Screen s(kScreenBytes, 0);
    s[pixelOffset(0, 0)] = 0x80;
    s[pixelOffset(191, 31)] = 0x01;
    for (int c = 0; c < kScreenColumns; ++c)
        for (int y = 0; y < kScreenHeight; ++y)
            s[attributeOffset(y, c)] = 0x07;  // white ink on black paper
    const Shown pic = render(s, {});
    int lit = 0;
    for (int v : pic.index)
        lit += v == 7;
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(pic.at(0, 0), 7);
    EXPECT_EQ(pic.at(255, 191), 7);
}

// The palette index of a pixel of a cell with attribute attr, read straight
// from the attribute: ink when set, paper otherwise; ink and paper change
// places while phase is 1 and the cell flashes, in colour mode only; the
// bright bit counts in monochrome too.
int expectedIndex(bool set, std::uint8_t attr, std::uint8_t phase, DisplayOptions o)
{
    int index;
    if (!o.color) {
        index = set ? 7 : 0;
    } else {
        const bool exchanged = phase != 0 && (attr & kFlashBit) != 0;
        index = (set != exchanged) ? attributeInk(attr) : attributePaper(attr);
    }
    if (o.brightness && (attr & kBrightBit) != 0)
        index += 8;
    return o.inverse ? 15 - index : index;
}

// Decoding and colouring against a plain pixel-by-pixel reading of the
// screen, over random screens and every combination of switches and phase,
// into both output forms.
TEST(Renderer, MatchesPixelByPixelDecoding)
{
    std::mt19937 rng(1234);
    Screen s(kScreenBytes);
    for (auto& b : s)
        b = static_cast<std::uint8_t>(rng());
    const Picture picture = decodeStandardScreen(s);
    const Palette pal = probePalette();
    for (int bits = 0; bits < 16; ++bits) {
        const DisplayOptions o{.color = (bits & 1) != 0, .brightness = (bits & 2) != 0, .inverse = (bits & 4) != 0};
        const std::uint8_t phase = (bits & 8) ? 1 : 0;
        // A wider stride than the row: the padding must stay untouched.
        constexpr std::ptrdiff_t stride = kScreenWidth * 3 + 16;
        std::vector<std::uint8_t> rows(stride * kScreenHeight, 0xAB);
        renderPictureBgr(picture, pal, phase, o, rows.data(), stride);
        constexpr std::ptrdiff_t words = kScreenWidth + 3;
        std::vector<std::uint32_t> rows32(words * kScreenHeight, 0xABABABABu);
        renderPicture(picture, pal, phase, o, rows32.data(), words);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool set = (s[pixelOffset(y, x / 8)] & (0x80 >> (x % 8))) != 0;
                const int k = expectedIndex(set, s[attributeOffset(y, x / 8)], phase, o);
                const std::uint8_t* px = &rows[static_cast<std::size_t>(y * stride + 3 * x)];
                ASSERT_TRUE(std::equal(px, px + 3, pal.begin() + 3 * k)) << "x " << x << " y " << y << " bits " << bits;
                ASSERT_EQ(rows32[static_cast<std::size_t>(y * words + x)],
                          0xFF000000u | paletteColorValue(pal, k) >> 16 | (paletteColorValue(pal, k) & 0xFF00) |
                              (paletteColorValue(pal, k) & 0xFF) << 16)
                    << "x " << x << " y " << y << " bits " << bits;
            }
            for (std::ptrdiff_t pad = kScreenWidth * 3; pad < stride; ++pad)
                ASSERT_EQ(rows[static_cast<std::size_t>(y * stride + pad)], 0xAB);
            for (std::ptrdiff_t pad = kScreenWidth; pad < words; ++pad)
                ASSERT_EQ(rows32[static_cast<std::size_t>(y * words + pad)], 0xABABABABu);
        }
    }
}

}  // namespace
}  // namespace pxw

namespace pxw {
namespace {

// A picture of 21 x 5 pixels (a width that is no multiple of any run the
// colouring takes at once) whose pixel (x, y) has code (x * 7 + y * 3) % 256,
// so every code's ink bit and bright bit occur.
Picture oddPicture()
{
    Picture p;
    p.width = 21;
    p.height = 5;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 3 + 128 * (x % 2)) % 256));
    p.flashPixels = p.pixels;
    std::reverse(p.flashPixels.begin(), p.flashPixels.end());
    return p;
}

// Every output form of a picture of another size agrees with the code table,
// pixel for pixel, under every switch, phase and divisor.
TEST(Renderer, PictureOfAnotherSizeInEveryForm)
{
    const Picture p = oddPicture();
    const Palette pal = probePalette();
    for (int bits = 0; bits < 16; ++bits) {
        const DisplayOptions o{.color = (bits & 1) != 0, .brightness = (bits & 2) != 0, .inverse = (bits & 4) != 0};
        const std::uint8_t phase = (bits & 8) ? 1 : 0;
        const std::array<std::uint8_t, 256> table = shownIndexTable(o);
        const std::vector<std::uint8_t>& codes = phase ? p.flashPixels : p.pixels;
        for (const int d : {1, 2, 4}) {
            const int w = sampledSide(p.width, d), h = sampledSide(p.height, d);
            std::vector<std::uint32_t> argb(static_cast<std::size_t>((w + 1) * h), 0xEEEEEEEEu);
            renderPicture(p, pal, phase, o, argb.data(), w + 1, d);
            std::vector<std::uint8_t> bgr(static_cast<std::size_t>(w * 3 * h));
            renderPictureBgr(p, pal, phase, o, bgr.data(), w * 3, d);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int k = table[codes[static_cast<std::size_t>(y * d * p.width + x * d)]];
                    const std::uint32_t v = paletteColorValue(pal, k);
                    ASSERT_EQ(argb[static_cast<std::size_t>(y * (w + 1) + x)],
                              0xFF000000u | (v & 0xFF) << 16 | (v & 0xFF00) | v >> 16)
                        << x << "," << y << " bits " << bits << " divisor " << d;
                    ASSERT_TRUE(std::equal(&bgr[static_cast<std::size_t>(y * w * 3 + x * 3)],
                                           &bgr[static_cast<std::size_t>(y * w * 3 + x * 3)] + 3, pal.begin() + 3 * k));
                }
                ASSERT_EQ(argb[static_cast<std::size_t>(y * (w + 1) + w)], 0xEEEEEEEEu);
            }
        }
    }
    EXPECT_EQ(sampledSide(21, 4), 5);
    EXPECT_EQ(sampledSide(3, 4), 1);  // never an empty picture
}

// A sampled picture holds, for both frames, the codes renderPicture samples
// with that divisor (so it renders as the whole one does), and keeps what the
// picture says of its colour and source; divisor 1 and an empty picture give
// the picture itself.
TEST(Renderer, SampledPictureHoldsTheSampledCodes)
{
    Picture odd = oddPicture();
    odd.hasColour = false;
    odd.cutShort = true;
    odd.sourceBytes = 123;
    std::vector<std::uint8_t> busy(kScreenBytes);
    std::mt19937 rng(7);
    for (auto& b : busy)
        b = static_cast<std::uint8_t>(rng());
    Picture steady = oddPicture();
    steady.flashPixels.clear();
    Picture wide;  // rows sampled partly sixteen codes at a time, partly one by one
    wide.width = 75;
    wide.height = 9;
    for (int i = 0; i < wide.width * wide.height; ++i)
        wide.pixels.push_back(static_cast<std::uint8_t>(i * 11 % 256));
    wide.flashPixels = std::vector<std::uint8_t>(wide.pixels.rbegin(), wide.pixels.rend());
    Picture tiny;  // narrower and lower than the divisors
    tiny.width = 2;
    tiny.height = 1;
    tiny.pixels = {pixelCode(3, true), pixelCode(4, false)};
    struct Case {
        const char* what;
        Picture picture;
    };
    const Case cases[] = {
        {"odd", odd}, {"screen", decodeStandardScreen(busy)}, {"steady", steady}, {"wide", wide}, {"tiny", tiny}};
    const Palette pal = probePalette();
    for (const Case& c : cases) {
        const Picture& p = c.picture;
        for (const int d : {0, 1, 2, 3, 4, 5, 8}) {
            const Picture s = sampledPicture(p, d);
            const int step = std::max(d, 1);
            ASSERT_EQ(s.width, sampledSide(p.width, d)) << c.what << " divisor " << d;
            ASSERT_EQ(s.height, sampledSide(p.height, d)) << c.what << " divisor " << d;
            EXPECT_EQ(s.hasColour, p.hasColour);
            EXPECT_EQ(s.cutShort, p.cutShort);
            EXPECT_EQ(s.sourceBytes, p.sourceBytes);
            ASSERT_EQ(s.pixels.size(), static_cast<std::size_t>(s.width * s.height));
            ASSERT_EQ(s.flashPixels.size(), p.flashPixels.empty() ? 0 : s.pixels.size()) << c.what;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    const auto at = static_cast<std::size_t>(y * step * p.width + x * step);
                    const auto to = static_cast<std::size_t>(y * s.width + x);
                    ASSERT_EQ(s.pixels[to], p.pixels[at]) << c.what << " divisor " << d << " at " << x << "," << y;
                    if (!p.flashPixels.empty()) {
                        ASSERT_EQ(s.flashPixels[to], p.flashPixels[at]) << c.what << " divisor " << d;
                    }
                }
            // Rendered whole, it gives what the picture gives sampled.
            for (const std::uint8_t phase : {0, 1}) {
                const auto count = static_cast<std::size_t>(s.width * s.height);
                std::vector<std::uint32_t> fromWhole(count), fromSampled(count);
                renderPicture(p, pal, phase, {}, fromWhole.data(), s.width, d);
                renderPicture(s, pal, phase, {}, fromSampled.data(), s.width);
                ASSERT_EQ(fromSampled, fromWhole) << c.what << " divisor " << d << " phase " << int(phase);
            }
        }
        EXPECT_EQ(sampledPicture(p, 1), p) << c.what;
    }
    EXPECT_EQ(sampledPicture(Picture{}, 2), Picture{});
}

// Colour off shows ink white and paper black with their bright bit; flashing
// only exchanges colours, so the ink bit stays with the set pixel.
TEST(Renderer, SwitchesActOnTheCodes)
{
    const std::array<std::uint8_t, 256> plain = shownIndexTable({});
    EXPECT_EQ(plain[pixelCode(10, true)], 10);
    EXPECT_EQ(plain[pixelCode(3, false)], 3);
    const std::array<std::uint8_t, 256> mono = shownIndexTable({.color = false});
    EXPECT_EQ(mono[pixelCode(10, true)], 15);
    EXPECT_EQ(mono[pixelCode(2, true)], 7);
    EXPECT_EQ(mono[pixelCode(9, false)], 8);
    EXPECT_EQ(mono[pixelCode(6, false)], 0);

    std::vector<std::uint8_t> s(kScreenBytes, 0);
    s[pixelOffset(0, 0)] = 0x80;
    s[attributeOffset(0, 0)] = kFlashBit | 0x0A;  // flashing red ink on blue paper
    const Picture p = decodeStandardScreen(s);
    ASSERT_FALSE(p.flashPixels.empty());
    EXPECT_EQ(p.pixels[0], pixelCode(2, true));
    EXPECT_EQ(p.flashPixels[0], pixelCode(1, true));
    EXPECT_EQ(p.pixels[1], pixelCode(1, false));
    EXPECT_EQ(p.flashPixels[1], pixelCode(2, false));
    EXPECT_TRUE(flashes(p, {}));
    EXPECT_FALSE(flashes(p, {.color = false}));
}

// A screen cut short shows without colour; one cut before its pixels end is
// marked so, for the converter to refuse it.
TEST(Renderer, ShortScreens)
{
    const std::vector<std::uint8_t> s(kScreenBytes, 0x38);
    struct Case {
        std::size_t size;
        bool colour, cutShort;
    };
    for (const Case c : {Case{6912, true, false}, Case{6911, false, false}, Case{6144, false, false},
                         Case{6143, false, true}, Case{0, false, true}}) {
        const Picture p = decodeStandardScreen(std::span(s).first(c.size));
        EXPECT_EQ(p.hasColour, c.colour) << c.size;
        EXPECT_EQ(p.cutShort, c.cutShort) << c.size;
        EXPECT_EQ(p.sourceBytes, c.size);
        EXPECT_EQ(p.pixels.size(), std::size_t{kScreenWidth} * kScreenHeight);
    }
}

}  // namespace
}  // namespace pxw
