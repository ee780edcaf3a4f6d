// Thumbnails: the coloured picture sampled by the divisor and centred in the
// sheet's box, the switches of a picture without colour, reading failures as
// text.
#include "core/sheet/Thumbnail.h"

#include "core/formats/StandardScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace pxw;

namespace {

// A screen whose pixel bytes count up and whose attributes cycle through
// every value, so that each sampled position shows something different.
Picture patternScreen()
{
    std::vector<std::uint8_t> s(kScreenBytes);
    for (std::size_t i = 0; i < kScreenBytes; ++i)
        s[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return decodeStandardScreen(s);
}

// A picture of 384 x 304 pixels (the size of a screen with its border) whose
// every pixel shows its own colour index: (x / 8 + y) % 16.
Picture largePicture()
{
    Picture p;
    p.width = 384;
    p.height = 304;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(pixelCode((x / 8 + y) % 16, false));
    return p;
}

std::uint32_t argbOf(const Palette& palette, int index)
{
    const std::uint8_t* e = &palette[static_cast<std::size_t>(index) * 3];
    return 0xFF000000u | std::uint32_t{e[2]} << 16 | std::uint32_t{e[1]} << 8 | e[0];
}

}  // namespace

TEST(ThumbnailTest, SamplesTheRenderedScreen)
{
    const Picture screen = patternScreen();
    const Palette palette = defaultPalette();
    std::vector<std::uint8_t> full(kScreenWidth * kScreenHeight * 3);
    for (const std::uint8_t phase : {0, 1}) {
        renderPictureBgr(screen, palette, phase, {}, full.data(), kScreenWidth * 3);
        for (const int d : {1, 2, 4}) {
            const int w = kScreenWidth / d, h = kScreenHeight / d;
            const std::ptrdiff_t stride = w * 3 + 5;  // rows with padding
            std::vector<std::uint8_t> thumb(static_cast<std::size_t>(stride * h), 0xEE);
            drawThumbnailBgr(screen, palette, phase, {}, d, w, h, thumb.data(), stride);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(thumb[static_cast<std::size_t>(y * stride + x * 3 + c)],
                                  full[static_cast<std::size_t>((y * d * kScreenWidth + x * d) * 3 + c)])
                            << "divisor " << d << " at " << x << "," << y;
            // The padding after each row is left alone.
            EXPECT_EQ(thumb[static_cast<std::size_t>(w * 3)], 0xEE);
        }
    }
}

// The 32-bit thumbnail holds the 24-bit one's colours, for every divisor,
// flash phase and switch, with a palette whose entries all differ.
TEST(ThumbnailTest, ThirtyTwoBitPixelsMatchTheSampledScreen)
{
    const Picture screen = patternScreen();
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(i * 5 + 3);
    const DisplayOptions switches[] = {{}, {false, true, false}, {true, false, true}, {false, false, true}};
    for (const DisplayOptions options : switches)
        for (const std::uint8_t phase : {0, 1})
            for (const int d : {1, 2, 4}) {
                const int w = kScreenWidth / d, h = kScreenHeight / d;
                std::vector<std::uint8_t> bgr(static_cast<std::size_t>(w * h * 3));
                drawThumbnailBgr(screen, palette, phase, options, d, w, h, bgr.data(), w * 3);
                const std::ptrdiff_t stride = w + 3;  // rows with padding
                std::vector<std::uint32_t> argb(static_cast<std::size_t>(stride * h), 0xEEEEEEEEu);
                drawThumbnail(screen, palette, phase, options, d, w, h, argb.data(), stride);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const std::uint8_t* p = &bgr[static_cast<std::size_t>((y * w + x) * 3)];
                        const std::uint32_t expected =
                            0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
                        ASSERT_EQ(argb[static_cast<std::size_t>(y * stride + x)], expected)
                            << "divisor " << d << " phase " << int(phase) << " at " << x << "," << y;
                    }
                    ASSERT_EQ(argb[static_cast<std::size_t>(y * stride + w)], 0xEEEEEEEEu);
                }
            }
}

// A picture larger than the box is sampled down by the next divisor at which
// it fits and centred, the rest of the box black.
TEST(ThumbnailTest, LargerPictureFitsItsBoxCentred)
{
    const Picture big = largePicture();
    const Palette palette = defaultPalette();
    struct Case {
        int divisor, expectedDivisor;
    };
    for (const Case k : {Case{1, 2}, Case{2, 4}, Case{4, 7}}) {
        const int w = kScreenWidth / k.divisor, h = kScreenHeight / k.divisor;
        EXPECT_EQ(thumbnailDivisor(big, w, h, k.divisor), k.expectedDivisor);
        std::vector<std::uint32_t> box(static_cast<std::size_t>(w * h), 0x12345678u);
        drawThumbnail(big, palette, 0, {}, k.divisor, w, h, box.data(), w);
        const int shownW = 384 / k.expectedDivisor, shownH = 304 / k.expectedDivisor;
        const int left = (w - shownW) / 2, top = (h - shownH) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= left && x < left + shownW && y >= top && y < top + shownH;
                const int sx = (x - left) * k.expectedDivisor, sy = (y - top) * k.expectedDivisor;
                ASSERT_EQ(box[static_cast<std::size_t>(y * w + x)],
                          inside ? argbOf(palette, (sx / 8 + sy) % 16) : 0xFF000000u)
                    << "divisor " << k.divisor << " at " << x << "," << y;
            }
    }
    // A standard screen keeps the divisor asked for.
    EXPECT_EQ(thumbnailDivisor(patternScreen(), 128, 96, 2), 2);
}

// The sheet keeps pictures sampled for their thumbnail: drawn with divisor 1
// they give the box that the whole picture gives with the divisor asked for,
// for every picture size, box, phase and switch, from a fraction of the codes.
TEST(ThumbnailTest, ThumbnailPictureDrawsAsTheWholePicture)
{
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(i * 5 + 3);
    Picture flashing = patternScreen();
    ASSERT_FALSE(flashing.flashPixels.empty());
    Picture narrow;  // a column of 3 x 200 pixels: wider than no box, higher than some
    narrow.width = 3;
    narrow.height = 200;
    for (int i = 0; i < narrow.width * narrow.height; ++i)
        narrow.pixels.push_back(pixelCode(i % 16, i % 3 == 0));
    struct Case {
        const char* what;
        Picture picture;
        int divisor, boxWidth, boxHeight;
        std::size_t keptCodes;  // per frame
    };
    const Case cases[] = {
        {"screen 1/1", flashing, 1, 256, 192, 256 * 192},
        {"screen 1/2", flashing, 2, 128, 96, 128 * 96},
        {"screen 1/4", flashing, 4, 64, 48, 64 * 48},
        {"screen in a smaller box", flashing, 2, 100, 70, 85 * 64},
        {"screen in a larger box", flashing, 2, 140, 110, 128 * 96},
        {"large 1/1", largePicture(), 1, 256, 192, 192 * 152},
        {"large 1/2", largePicture(), 2, 128, 96, 96 * 76},
        {"large 1/4", largePicture(), 4, 64, 48, 54 * 43},
        {"narrow 1/2", narrow, 2, 128, 96, 1 * 66},
        {"empty", Picture{}, 2, 128, 96, 0},
    };
    const DisplayOptions switches[] = {{}, {false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        const Picture kept = thumbnailPicture(c.picture, c.boxWidth, c.boxHeight, c.divisor);
        EXPECT_EQ(kept.pixels.size(), c.keptCodes) << c.what;
        EXPECT_EQ(kept.flashPixels.size(), c.picture.flashPixels.empty() ? 0 : c.keptCodes) << c.what;
        const auto size = static_cast<std::size_t>(c.boxWidth * c.boxHeight);
        for (const DisplayOptions options : switches)
            for (const std::uint8_t phase : {0, 1}) {
                std::vector<std::uint32_t> whole(size, 0x12345678u), sampled(size, 0x9ABCDEF0u);
                drawThumbnail(c.picture, palette, phase, options, c.divisor, c.boxWidth, c.boxHeight, whole.data(),
                              c.boxWidth);
                drawThumbnail(kept, palette, phase, options, 1, c.boxWidth, c.boxHeight, sampled.data(), c.boxWidth);
                ASSERT_EQ(sampled, whole) << c.what << " phase " << int(phase);
            }
    }
}

TEST(ThumbnailTest, FlashingCellsAndPartialScreens)
{
    std::vector<std::uint8_t> s(kScreenBytes, 0);
    EXPECT_FALSE(flashes(decodeStandardScreen(s), {}));
    s[kPixelBytes + 767] = kFlashBit;
    EXPECT_TRUE(flashes(decodeStandardScreen(s), {}));
    EXPECT_FALSE(flashes(decodeStandardScreen(s), {.color = false}));
    s[kPixelBytes + 767] = 0;
    s[kPixelBytes - 1] = kFlashBit;  // a pixel byte, not an attribute
    EXPECT_FALSE(flashes(decodeStandardScreen(s), {}));

    const Picture partial = decodeStandardScreen(std::span(s).first(100));
    const DisplayOptions on{true, true, true};
    const DisplayOptions off = shownOptions(partial, on);
    EXPECT_FALSE(off.color);
    EXPECT_FALSE(off.brightness);
    EXPECT_TRUE(off.inverse);
    const DisplayOptions kept = shownOptions(decodeStandardScreen(s), on);
    EXPECT_TRUE(kept.color && kept.brightness && kept.inverse);
}

TEST(ThumbnailTest, ReadingGivesErrorsAsText)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pixwell-thumbnail-test";
    std::filesystem::create_directories(dir);
    const std::string whole = (dir / "whole.scr").string();
    const std::string part = (dir / "part.scr").string();
    std::ofstream(whole, std::ios::binary) << std::string(kScreenBytes, '\x38');
    std::ofstream(part, std::ios::binary) << std::string(100, '\x38');

    const SheetScreen a = readSheetScreen(whole);
    EXPECT_TRUE(a.picture.hasColour);
    EXPECT_EQ(a.error, "");
    // The last cell's attribute 0x38: white paper, black ink.
    EXPECT_EQ(a.picture.pixels.back(), pixelCode(7, false));
    const SheetScreen b = readSheetScreen(part);
    EXPECT_FALSE(b.picture.hasColour);
    EXPECT_EQ(b.error, "");
    const SheetScreen c = readSheetScreen((dir / "missing.scr").string());
    EXPECT_EQ(c.error, "File not found");
    const SheetScreen d = readSheetScreen(dir.string());
    EXPECT_NE(d.error, "");
    std::filesystem::remove_all(dir);
}
