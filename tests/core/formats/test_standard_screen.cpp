// Screen address arithmetic and the palette's integer form.
#include "core/formats/StandardScreen.h"
#include "core/screen/Palette.h"

#include <gtest/gtest.h>

namespace pxw {
namespace {

TEST(ScreenLayout, PixelAndAttributeOffsets)
{
    struct Case {
        int y, c;
        std::size_t pixel, attribute;
    };
    const Case cases[] = {
        {0, 0, 0, 6144},      {1, 0, 256, 6144},     {7, 0, 1792, 6144},
        {8, 0, 32, 6176},     {63, 0, 2016, 6368},   {64, 0, 2048, 6400},
        {191, 0, 6112, 6880}, {191, 31, 6143, 6911}, {100, 17, 2048 + 4 * 256 + 4 * 32 + 17, 6144 + 12 * 32 + 17},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(pixelOffset(k.y, k.c), k.pixel) << "row " << k.y << " column " << k.c;
        EXPECT_EQ(attributeOffset(k.y, k.c), k.attribute) << "row " << k.y << " column " << k.c;
    }
    static_assert(kScreenBytes == 6912);
}

TEST(ScreenLayout, EveryPixelByteHasExactlyOneRowAndColumn)
{
    // Each count must end at exactly 1, so the offsets cover every pixel byte with no gaps and no
    // two rows or columns sharing a byte.
    std::array<int, kPixelBytes> hits{};
    for (int y = 0; y < kScreenHeight; ++y)
        for (int c = 0; c < kScreenColumns; ++c)
            ++hits[pixelOffset(y, c)];
    for (std::size_t i = 0; i < hits.size(); ++i)
        ASSERT_EQ(hits[i], 1) << "offset " << i;
}

TEST(Palette, DefaultColoursAndTheirIntegerForm)
{
    // The integers are blue * 65536 + green * 256 + red, so entry 1 is 200 blue, entry 2 is 200
    // red and entry 4 is 200 green; entries 8 to 15 repeat 0 to 7 at 255.
    const std::uint32_t expected[kPaletteEntries] = {
        0, 13107200, 200, 13107400, 51200, 13158400, 51400, 13158600,
        0, 16711680, 255, 16711935, 65280, 16776960, 65535, 16777215,
    };
    const Palette p = defaultPalette();
    for (int k = 0; k < kPaletteEntries; ++k)
        EXPECT_EQ(paletteColorValue(p, k), expected[k]) << "index " << k;
    // Bright black is black.
    EXPECT_TRUE(std::equal(p.begin(), p.begin() + 3, p.begin() + 24));
}

TEST(Palette, IntegerFormRoundTripsThroughBlueGreenRedBytes)
{
    // Entry k takes bytes 3k to 3k + 2, and the integer's highest colour byte lands first, so 200
    // * 65536 fills byte 3.
    Palette p{};
    setPaletteColorValue(p, 1, 13107200);
    EXPECT_EQ(p[3], 200);                     // blue
    EXPECT_EQ(p[4], 0);                       // green
    EXPECT_EQ(p[5], 0);                       // red
    setPaletteColorValue(p, 15, 0x12345678);  // the top byte is not a colour
    EXPECT_EQ(p[45], 0x34);
    EXPECT_EQ(p[46], 0x56);
    EXPECT_EQ(p[47], 0x78);
    EXPECT_EQ(paletteColorValue(p, 15), 0x345678u);
    EXPECT_EQ(paletteColorValue(p, 0), 0u);  // neighbours untouched
}

}  // namespace
}  // namespace pxw
