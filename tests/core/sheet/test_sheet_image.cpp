// The composed sheet picture: thumbnails where the layout puts them, the
// placeholder for failed entries, names in the pixel font, the size limit.
#include "core/sheet/SheetImage.h"

#include "core/export/PngEncoder.h"
#include "core/platform/PlatformError.h"
#include "core/sheet/PixelFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

using namespace pxw;

namespace {

bool pixelIs(const SheetPicture& p, int x, int y, const std::uint8_t color[3])
{
    return std::memcmp(&p.pixels[static_cast<std::size_t>(y * p.stride + x * 3)], color, 3) == 0;
}

// A source whose thumbnail i is filled with the grey level 10 * (i + 1),
// entry 2 failing, each named "E<i>".
SheetCellSource greySource()
{
    SheetCellSource s;
    s.name = [](int i) { return "E" + std::to_string(i); };
    s.drawThumbnail = [](int i, std::uint8_t* rows, std::ptrdiff_t stride) {
        if (i == 2)
            return false;
        const SheetLayout l = sheetImageLayout(4);
        for (int y = 0; y < l.thumbnailHeight(); ++y)
            std::memset(rows + y * stride, 10 * (i + 1), static_cast<std::size_t>(l.thumbnailWidth() * 3));
        return true;
    };
    return s;
}

}  // namespace

TEST(SheetImageTest, ThumbnailsPlaceholderAndNamesInTheGrid)
{
    const SheetPicture p = composeSheet(5, 3, 4, greySource());
    const SheetLayout l = sheetImageLayout(4);
    ASSERT_EQ(p.width, 3 * l.cellWidth());
    ASSERT_EQ(p.height, 2 * l.cellHeight());
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(p.stride * p.height));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Rect t = thumbnailRect(l, i, 3);
        const std::uint8_t grey[3] = {std::uint8_t(10 * (i + 1)), std::uint8_t(10 * (i + 1)), std::uint8_t(10 * (i + 1))};
        if (i == 2) {
            // The placeholder: its corners are on the cross, its middle edge not.
            EXPECT_TRUE(pixelIs(p, t.left, t.top, kSheetPlaceholderMark));
            EXPECT_TRUE(pixelIs(p, t.left + t.width / 2, t.top + 1, kSheetPlaceholder));
        } else {
            EXPECT_TRUE(pixelIs(p, t.left, t.top, grey));
            EXPECT_TRUE(pixelIs(p, t.left + t.width - 1, t.top + t.height - 1, grey));
        }
        // Just outside the thumbnail is background.
        EXPECT_TRUE(pixelIs(p, t.left - 1, t.top, kSheetBackground));
        // The name: "E" then a digit, pixel for pixel from the font.
        const Rect n = nameRect(l, i, 3);
        const std::string name = "E" + std::to_string(i);
        for (std::size_t k = 0; k < name.size(); ++k)
            for (int y = 0; y < kGlyphHeight; ++y)
                for (int x = 0; x < kGlyphWidth; ++x)
                    ASSERT_EQ(pixelIs(p, n.left + int(k) * kGlyphAdvance + x, n.top + 2 + y, kSheetNameColor),
                              glyphPixel(static_cast<unsigned char>(name[k]), x, y));
    }
    // The sixth cell of the grid is empty background.
    const Rect empty = thumbnailRect(l, 5, 3);
    EXPECT_TRUE(pixelIs(p, empty.left + 3, empty.top + 3, kSheetBackground));
}

TEST(SheetImageTest, ColumnsAndLimits)
{
    // More columns than entries: the picture is as wide as the entries.
    EXPECT_EQ(composeSheet(2, 10, 2, greySource()).width, 2 * sheetImageLayout(2).cellWidth());
    // No entries: one empty cell of background.
    const SheetPicture none = composeSheet(0, 3, 2, greySource());
    EXPECT_EQ(none.width, sheetImageLayout(2).cellWidth());
    EXPECT_EQ(none.height, sheetImageLayout(2).cellHeight());
    try {
        composeSheet(100000000, 1, 1, greySource());
        FAIL() << "no error for a sheet beyond the limit";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Contact sheet too large");
    }
}

// A source whose thumbnails hold many colours: pixel (x, y) of thumbnail i
// in a colour of its own for a few hundred i, x and y.
SheetCellSource colourfulSource(int divisor)
{
    SheetCellSource s;
    s.name = [](int i) { return "C" + std::to_string(i); };
    s.drawThumbnail = [divisor](int i, std::uint8_t* rows, std::ptrdiff_t stride) {
        const SheetLayout l = sheetImageLayout(divisor);
        for (int y = 0; y < l.thumbnailHeight(); ++y)
            for (int x = 0; x < l.thumbnailWidth(); ++x) {
                std::uint8_t* p = rows + y * stride + x * 3;
                p[0] = static_cast<std::uint8_t>(x * 5 + i);
                p[1] = static_cast<std::uint8_t>(y * 3);
                p[2] = static_cast<std::uint8_t>(i * 40);
            }
        return true;
    };
    return s;
}

TEST(SheetImageTest, WrittenRowByRowItIsTheComposedPictureEncoded)
{
    const struct {
        const char* name;
        int count;
        int columns;
        int divisor;
        SheetCellSource source;
        int colourType;  // what the written file declares
    } cases[] = {
        {"grey thumbnails and a placeholder", 5, 3, 4, greySource(), 3},
        {"one column", 5, 1, 4, greySource(), 3},
        {"no entries", 0, 3, 2, greySource(), 3},
        {"more colours than a palette holds", 7, 3, 4, colourfulSource(4), 2},
        {"full size", 3, 2, 1, colourfulSource(1), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetPicture whole = composeSheet(c.count, c.columns, c.divisor, c.source);
        const std::vector<std::uint8_t> expected =
            encodeRgbPng(whole.width, whole.height, whole.pixels.data(), whole.stride);
        std::vector<std::uint8_t> written;
        int pieces = 0;
        writeSheetPng(c.count, c.columns, c.divisor, c.source, [&](std::span<const std::uint8_t> bytes) {
            written.insert(written.end(), bytes.begin(), bytes.end());
            ++pieces;
        });
        EXPECT_TRUE(written == expected) << written.size() << " bytes written, " << expected.size() << " expected";
        ASSERT_GT(written.size(), 25u);
        EXPECT_EQ(written[25], c.colourType);
        EXPECT_GE(pieces, 3);  // head, the pixel data, end
        const SheetSize size = sheetImageSize(c.count, c.columns, c.divisor);
        EXPECT_EQ(size.width, whole.width);
        EXPECT_EQ(size.height, whole.height);
    }
}

TEST(SheetImageTest, WrittenSheetIsLimitedInWidthOnlyAndSaysItsSize)
{
    // 100 000 cells in one column at 1 x: far beyond what composeSheet
    // holds, and written a row of cells at a time. Thumbnails of many
    // colours go out in truecolour straight away, so the sink sees the head
    // at once and stops the run there by throwing.
    const SheetSize tall = sheetImageSize(100000, 1, 1);
    EXPECT_GT(tall.width * tall.height, kMaxSheetPixels);
    EXPECT_THROW(composeSheet(100000, 1, 1, colourfulSource(1)), PlatformError);
    struct Enough {};
    std::vector<std::uint8_t> head;
    EXPECT_THROW(writeSheetPng(100000, 1, 1, colourfulSource(1),
                               [&](std::span<const std::uint8_t> piece) {
                                   head.assign(piece.begin(), piece.end());
                                   throw Enough{};
                               }),
                 Enough);
    const PngFormat declared{static_cast<int>(tall.width), static_cast<int>(tall.height), 8, PngColour::Rgb};
    EXPECT_TRUE(head == pngHead(declared, {}));

    const int columns = static_cast<int>(kMaxSheetWidth / sheetImageLayout(1).cellWidth()) + 1;
    const SheetSize wide = sheetImageSize(columns, columns, 1);
    ASSERT_GT(wide.width, kMaxSheetWidth);
    try {
        writeSheetPng(columns, columns, 1, greySource(), [](std::span<const std::uint8_t>) {});
        FAIL() << "no error for a sheet beyond the width limit";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Contact sheet too large: " + std::to_string(wide.width) + " x " +
                                             std::to_string(wide.height) + " pixels (at most 32768 x 2147483647)");
    }
}

TEST(SheetImageTest, PixelFontFitsAndClips)
{
    EXPECT_EQ(fittingChars("ABCDEF", 4), 0u);
    EXPECT_EQ(fittingChars("ABCDEF", 5), 1u);
    EXPECT_EQ(fittingChars("ABCDEF", 11), 2u);
    EXPECT_EQ(fittingChars("ABC", 1000), 3u);
    // Small letters draw as capitals; other bytes as the question mark.
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kGlyphWidth; ++x) {
            EXPECT_EQ(glyphPixel('a', x, y), glyphPixel('A', x, y));
            EXPECT_EQ(glyphPixel(0xC3, x, y), glyphPixel('?', x, y));
        }
    EXPECT_FALSE(glyphPixel('A', 5, 0));
    // Text running off the picture is clipped, not written past it.
    std::vector<std::uint8_t> pixels(10 * 8 * 3, 0);
    drawText("WW", 7, 3, 100, kSheetNameColor, pixels.data(), 30, 10, 8);
    int expected = 0, set = 0;
    for (int y = 0; y < 5; ++y)      // glyph rows 0..4 land on picture rows 3..7
        for (int x = 0; x < 3; ++x)  // glyph columns 0..2 on picture columns 7..9
            expected += glyphPixel('W', x, y);
    for (std::size_t i = 0; i < pixels.size(); i += 3)
        set += pixels[i] == kSheetNameColor[0];
    EXPECT_EQ(set, expected);
    EXPECT_GT(expected, 0);
}
