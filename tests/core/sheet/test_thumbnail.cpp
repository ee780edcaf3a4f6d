// Thumbnails: the rendered screen sampled by the divisor, the display
// options of a partly read screen, reading failures as text.
#include "core/sheet/Thumbnail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace pxw;

namespace {

// A screen whose pixel bytes count up and whose attributes cycle through
// every value, so that each sampled position shows something different.
ScreenData patternScreen()
{
    ScreenData s{};
    for (std::size_t i = 0; i < kScreenBytes; ++i)
        s[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return s;
}

}  // namespace

TEST(ThumbnailTest, SamplesTheRenderedScreen)
{
    const ScreenData screen = patternScreen();
    const Palette palette = defaultPalette();
    std::vector<std::uint8_t> full(kScreenWidth * kScreenHeight * 3);
    for (const std::uint8_t phase : {0, 1}) {
        renderScreen(screen, palette, phase, {}, full.data(), kScreenWidth * 3);
        for (const int d : {1, 2, 4}) {
            const int w = kScreenWidth / d, h = kScreenHeight / d;
            const std::ptrdiff_t stride = w * 3 + 5;  // rows with padding
            std::vector<std::uint8_t> thumb(static_cast<std::size_t>(stride * h), 0xEE);
            renderThumbnail(screen, palette, phase, {}, d, thumb.data(), stride);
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
    const ScreenData screen = patternScreen();
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(i * 5 + 3);
    const DisplayOptions switches[] = {{}, {false, true, false}, {true, false, true}, {false, false, true}};
    for (const DisplayOptions options : switches)
        for (const std::uint8_t phase : {0, 1})
            for (const int d : {1, 2, 4}) {
                const int w = kScreenWidth / d, h = kScreenHeight / d;
                std::vector<std::uint8_t> bgr(static_cast<std::size_t>(w * h * 3));
                renderThumbnail(screen, palette, phase, options, d, bgr.data(), w * 3);
                const std::ptrdiff_t stride = w + 3;  // rows with padding
                std::vector<std::uint32_t> argb(static_cast<std::size_t>(stride * h), 0xEEEEEEEEu);
                renderThumbnail32(screen, palette, phase, options, d, argb.data(), stride);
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

TEST(ThumbnailTest, FlashingCellsAndPartialScreens)
{
    ScreenData s{};
    EXPECT_FALSE(hasFlashingCells(s));
    s[kPixelBytes + 767] = kFlashBit;
    EXPECT_TRUE(hasFlashingCells(s));
    s[kPixelBytes + 767] = 0;
    s[kPixelBytes - 1] = kFlashBit;  // a pixel byte, not an attribute
    EXPECT_FALSE(hasFlashingCells(s));

    SheetScreen partial;
    const DisplayOptions on{true, true, true};
    const DisplayOptions off = sheetDisplayOptions(partial, on);
    EXPECT_FALSE(off.color);
    EXPECT_FALSE(off.brightness);
    EXPECT_TRUE(off.inverse);
    partial.complete = true;
    const DisplayOptions kept = sheetDisplayOptions(partial, on);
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
    EXPECT_TRUE(a.complete);
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(a.data[kScreenBytes - 1], 0x38);
    const SheetScreen b = readSheetScreen(part);
    EXPECT_FALSE(b.complete);
    EXPECT_EQ(b.error, "");
    const SheetScreen c = readSheetScreen((dir / "missing.scr").string());
    EXPECT_EQ(c.error, "File not found");
    const SheetScreen d = readSheetScreen(dir.string());
    EXPECT_NE(d.error, "");
    std::filesystem::remove_all(dir);
}
