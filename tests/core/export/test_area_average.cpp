// Shrinking a picture by area averaging in linear light: dithered patches
// become the grey the eye sees, solid areas keep their colour, and ratios
// that are not whole weigh the part pixels each result pixel covers.
#include "core/export/IndexedPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace pxw {
namespace {

// Palette entries the cases use, as blue, green, red.
constexpr int kBlack = 0, kWhite = 1, kRed = 2, kGrey = 3;
const std::uint8_t kColours[][3] = {{0, 0, 0}, {255, 255, 255}, {0, 0, 205}, {90, 90, 90}};

double toLinear(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int toSrgb(double l)
{
    const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return int(std::lround(c * 255));
}

// The colour of mixing palette entries a and b in the parts wa and wb of a
// pixel, in linear light, channel by channel.
std::vector<int> mixed(int a, double wa, int b, double wb)
{
    std::vector<int> out;
    for (int ch = 0; ch < 3; ++ch)
        out.push_back(toSrgb((wa * toLinear(kColours[a][ch]) + wb * toLinear(kColours[b][ch])) / (wa + wb)));
    return out;
}

IndexedPicture picture(int width, int height, const std::function<int(int, int)>& index)
{
    IndexedPicture p;
    p.width = width;
    p.height = height;
    for (int k = 0; k < 4; ++k)
        for (int ch = 0; ch < 3; ++ch)
            p.palette.push_back(static_cast<std::uint8_t>(kColours[k][ch]));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.indices.push_back(static_cast<std::uint8_t>(index(x, y)));
    return p;
}

std::vector<int> pixelAt(const std::vector<std::uint8_t>& bgr, int width, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {bgr[at], bgr[at + 1], bgr[at + 2]};
}

TEST(AreaAverage, LinearGreyIsWhatTheEyeSees)
{
    // Half white and half black in linear light is sRGB 188, not 128: the
    // value the cases below expect of a white and black dither.
    EXPECT_EQ(mixed(kWhite, 1, kBlack, 1), (std::vector<int>{188, 188, 188}));
}

// Patches of single-pixel lines and a checkerboard, halved: every result
// pixel covers two of each colour and is their linear mean.
TEST(AreaAverage, DitherPatchesHalveToTheirMean)
{
    struct Case {
        const char* name;
        int ink, paper;
        std::function<bool(int, int)> inked;
    };
    const Case cases[] = {
        {"columns", kWhite, kBlack, [](int x, int) { return x % 2 == 0; }},
        {"rows", kWhite, kBlack, [](int, int y) { return y % 2 == 1; }},
        {"checkerboard", kWhite, kBlack, [](int x, int y) { return (x + y) % 2 == 0; }},
        {"red on grey", kRed, kGrey, [](int x, int) { return x % 2 == 1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const IndexedPicture p = picture(16, 12, [&](int x, int y) { return k.inked(x, y) ? k.ink : k.paper; });
        const std::vector<std::uint8_t> half = averagedDownBgr(p, 8, 6);
        ASSERT_EQ(half.size(), 8u * 6u * 3u);
        const std::vector<int> expected = mixed(k.ink, 1, k.paper, 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(pixelAt(half, 8, x, y), expected) << x << ", " << y;
    }
}

// A solid colour stays exactly that colour at any ratio, and a picture kept
// at its own size is the picture.
TEST(AreaAverage, SolidAreasKeepTheirColour)
{
    for (int colour : {kBlack, kWhite, kRed, kGrey}) {
        SCOPED_TRACE(colour);
        const IndexedPicture p = picture(256, 192, [&](int, int) { return colour; });
        for (const auto& [w, h] : {std::pair{85, 64}, std::pair{128, 96}, std::pair{7, 5}, std::pair{1, 1}}) {
            const std::vector<std::uint8_t> out = averagedDownBgr(p, w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(pixelAt(out, w, x, y),
                              (std::vector<int>{kColours[colour][0], kColours[colour][1], kColours[colour][2]}))
                        << w << " x " << h;
        }
    }
    const IndexedPicture stripes = picture(6, 4, [](int x, int y) { return (x + 2 * y) % 4; });
    const std::vector<std::uint8_t> same = averagedDownBgr(stripes, 6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixelAt(same, 6, x, y), mixed((x + 2 * y) % 4, 1, 0, 0)) << x << ", " << y;
}

// A picture of more than 16 colours (blended or ULA+ ones) averages its own
// entries: entry 200 of a 256-entry palette stays itself.
TEST(AreaAverage, EntriesPastSixteenAreTheirOwnColours)
{
    IndexedPicture p = picture(16, 16, [](int, int) { return 0; });
    p.palette.assign(256 * 3, 0);
    p.palette[200 * 3] = 30;
    p.palette[200 * 3 + 1] = 60;
    p.palette[200 * 3 + 2] = 90;
    std::fill(p.indices.begin(), p.indices.end(), std::uint8_t{200});
    const std::vector<std::uint8_t> out = averagedDownBgr(p, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(pixelAt(out, 4, x, y), (std::vector<int>{30, 60, 90}));
}

// Three columns white, black, white shrunk to two: each result pixel covers
// one and a half columns, a whole white one and half the black one; and
// 256 columns shrunk to 85 (a third of a screen) weigh the last column in.
TEST(AreaAverage, PartPixelsAreWeighedByTheirCover)
{
    const IndexedPicture p = picture(3, 3, [](int x, int) { return x == 1 ? kBlack : kWhite; });
    const std::vector<std::uint8_t> out = averagedDownBgr(p, 2, 1);
    const std::vector<int> expected = mixed(kWhite, 1.0, kBlack, 0.5);  // 2/3 of white in linear light
    EXPECT_EQ(pixelAt(out, 2, 0, 0), expected);
    EXPECT_EQ(pixelAt(out, 2, 1, 0), expected);
    EXPECT_NE(expected, mixed(kWhite, 1, kBlack, 1));

    // Only the last of 256 columns white: the last of 85 result pixels covers
    // 256 / 85 columns, the white one whole, so 85 / 256 of it is white.
    const IndexedPicture edge = picture(256, 2, [](int x, int) { return x == 255 ? kWhite : kBlack; });
    const std::vector<std::uint8_t> third = averagedDownBgr(edge, 85, 1);
    EXPECT_EQ(pixelAt(third, 85, 84, 0), mixed(kWhite, 85, kBlack, 256 - 85));
    EXPECT_EQ(pixelAt(third, 85, 83, 0), mixed(kBlack, 1, kBlack, 0));
}

// Sizes out of range are brought into it: at least 1 x 1, at most the
// picture's own, and an empty picture gives black.
TEST(AreaAverage, SizesStayWithinThePicture)
{
    const IndexedPicture p = picture(4, 2, [](int x, int) { return x % 2 == 0 ? kWhite : kBlack; });
    EXPECT_EQ(averagedDownBgr(p, 0, -3).size(), 3u);
    EXPECT_EQ(pixelAt(averagedDownBgr(p, 0, 0), 1, 0, 0), mixed(kWhite, 1, kBlack, 1));
    EXPECT_EQ(averagedDownBgr(p, 9, 9).size(), 4u * 2u * 3u);
    EXPECT_EQ(averagedDownBgr(IndexedPicture{}, 3, 3), std::vector<std::uint8_t>(3, 0));
}

}  // namespace
}  // namespace pxw
