// Zoom steps, zoomed layout, window scales, panning and wheel steps.
#include "core/view/Zoom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace pxw {
namespace {

// The standard screen's size, which the cases below were written for.
constexpr Size kStandard{256, 192};

// Halves go to the even neighbour on either sign, so 952.5 gives 952, 1.5 gives 2 and -1.5 gives
// -2, while other fractions go to the nearest whole.
TEST(Zoom, RoundHalfEven)
{
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {952.5, 952}, {2.4, 2}, {2.6, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        EXPECT_EQ(roundHalfEven(k.value), k.expected);
    }
}

// NaN gives 0 and values past either end of int take that end; 21474836.47 x 256 is about 5.5e9,
// far past the maximum.
TEST(Zoom, RoundHalfEvenSaturatesOutsideTheIntRange)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {kInf, kMax},
        {-kInf, kMin},
        {1e300, kMax},
        {-1e300, kMin},
        {2147483646.5, 2147483646},  // the last half inside rounds to even
        {2147483647.0, kMax},
        {2147483647.5, kMax},  // rounds to 2^31, one past the end
        {-2147483648.0, kMin},
        {-2147483648.5, kMin},
        {-2147483649.0, kMin},
        {21474836.47 * 256, kMax},  // the largest zoom the file holds
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        EXPECT_EQ(roundHalfEven(k.value), k.expected);
    }
}

TEST(Zoom, LadderInAndOut)
{
    struct Case {
        const char* name;
        double start;
        bool in;
        std::vector<double> steps;  // the factor after each successive step
    };
    const std::vector<Case> cases = {
        {"in from 100 %", 1.0, true, {2, 3, 4, 5, 6, 7, 8, 8}},
        {"out from 100 %", 1.0, false, {0.75, 0.5, 0.25, 0.25}},
        {"in from 25 %", 0.25, true, {0.5, 0.75, 1, 2}},
        {"out from 800 %", 8.0, false, {7, 6}},
        {"in from 150 %", 1.5, true, {2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 8.5}},
        {"out from 150 %", 1.5, false, {0.5, 0.25, 0.25}},
        {"out from 130 %", 1.3, false, {0.3, 0.05, 0.05}},
        {"in from 130 %", 1.3, true, {2.3}},
        {"in from a fitted factor", 3.9609375, true, {4.9609375}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        double z = k.start;
        for (const double expected : k.steps) {
            z = k.in ? zoomedIn(z) : zoomedOut(z);
            EXPECT_NEAR(z, expected, 1e-9);
        }
    }
}

// The picture is drawn at a whole scale and its left and top are half the panel's spare room,
// truncated toward zero: 4.9609375 draws at 5, 1280 x 960, and in 1000 x 700 sits at (1000 - 1280)
// / 2 = -140, (700 - 960) / 2 = -130; 0.75 gives 192 x 144 at 32, 24.
TEST(Zoom, ZoomedImageIsCentredWithTruncatingHalves)
{
    struct Case {
        double zoom;
        int panelWidth, panelHeight;
        Rect expected;
    };
    const Case cases[] = {
        {1.0, 256, 192, {0, 0, 256, 192}},
        {2.0, 256, 192, {-128, -96, 512, 384}},
        {0.75, 256, 192, {32, 24, 192, 144}},
        // A factor off the ladder (Maximized's) is drawn at the nearest whole
        // scale: 4.9609375 at 5, 1.5 at 2 (halves up).
        {4.9609375, 1000, 700, {-140, -130, 1280, 960}},
        {1.5, 255, 191, {-128, -96, 512, 384}},  // -257 / 2 truncates to -128
        {1.0, 257, 195, {0, 1, 256, 192}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.zoom);
        SCOPED_TRACE(k.panelWidth);
        const Rect r = zoomedImage(k.zoom, kStandard, k.panelWidth, k.panelHeight);
        EXPECT_EQ(r.left, k.expected.left);
        EXPECT_EQ(r.top, k.expected.top);
        EXPECT_EQ(r.width, k.expected.width);
        EXPECT_EQ(r.height, k.expected.height);
    }
}

TEST(Zoom, WholeDeviceScaleRoundsToTheNearestWholePixelHalvesUp)
{
    struct Case {
        double zoom, ratio;
        int expected;
    };
    const Case cases[] = {
        // 100 %, 200 % and zoom steps at whole and fractional ratios.
        {1.0, 1.0, 1}, {2.0, 1.0, 2}, {8.0, 1.0, 8},
        {1.0, 1.25, 1}, {2.0, 1.25, 3}, {3.0, 1.25, 4}, {6.0, 1.25, 8},  // 2.5 -> 3, 3.75 -> 4, 7.5 -> 8
        {1.0, 1.5, 2}, {2.0, 1.5, 3}, {3.0, 1.5, 5}, {8.0, 1.5, 12},     // 1.5 -> 2, 4.5 -> 5
        {1.0, 2.0, 2}, {2.0, 2.0, 4}, {0.5, 2.0, 1},
        {1.0, 1.75, 2}, {2.0, 1.75, 4},  // 1.75 -> 2, 3.5 -> 4
        // Below one device pixel a pixel the picture is shrunk instead.
        {0.75, 1.0, 0}, {0.75, 1.25, 0}, {0.75, 1.5, 1}, {0.25, 2.0, 0}, {0.0, 1.5, 0}, {-1.0, 1.5, 0},
        {std::numeric_limits<double>::quiet_NaN(), 1.5, 0}, {1.0, std::numeric_limits<double>::quiet_NaN(), 0},
        // Off-ladder factors and the largest.
        {4.9609375, 1.0, 5}, {1.3, 1.0, 1}, {21474836.47, 2.0, kMaxPictureSide},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.zoom << " at ratio " << k.ratio);
        EXPECT_EQ(wholeDeviceScale(k.zoom, k.ratio), k.expected);
    }
}

// The device side is the whole scale times the length, and the logical side is that over the
// ratio, rounded up: at 1.0 and ratio 1.5 the scale is 2, 512 device pixels, and 341.33 gives 342.
// The 69 / 1.15 case shows a quotient a hair over a whole is not rounded up.
TEST(Zoom, ZoomedSideHoldsTheSnappedPictureInWholeLogicalPixels)
{
    struct Case {
        double zoom, ratio;
        int length;
        int expected;
    };
    const Case cases[] = {
        {1.0, 1.0, 256, 256}, {2.0, 1.0, 192, 384},
        {1.0, 1.5, 256, 342},   // 512 device pixels: 341.33 rounded up
        {1.0, 1.5, 192, 256},   // 384 device pixels exactly
        {2.0, 1.5, 256, 512},   // 768
        {1.0, 1.25, 256, 205},  // 256: 204.8
        {2.0, 1.25, 256, 615},  // 768: 614.4
        {2.0, 1.25, 192, 461},  // 576: 460.8
        {1.0, 2.0, 256, 256}, {3.0, 2.0, 384, 1152},
        {1.0, 1.1, 250, 228},  // 250 device pixels: 227.27...
        {1.0, 1.15, 69, 60},   // 69 / 1.15 is 60.00000000000001 in binary: 60 logical pixels, not 61
        // Shrunk pictures keep Round(zoom x length).
        {0.75, 1.0, 256, 192}, {0.5, 1.25, 256, 128}, {0.25, 2.0, 192, 48},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.zoom << " at ratio " << k.ratio << " of " << k.length);
        EXPECT_EQ(zoomedSide(k.zoom, k.length, k.ratio), k.expected);
    }
    // The zoomed layout and the borderless client take the same sides.
    EXPECT_EQ(zoomedImage(1.0, kStandard, 342, 256, 1.5), (Rect{0, 0, 342, 256}));
    // At 2.0 and ratio 1.25 the scale is 3, so 615 x 461 logical pixels, centred at (205 - 615) /
    // 2 = -205 and (154 - 461) / 2 = -153.5, truncated to -153.
    EXPECT_EQ(zoomedImage(2.0, kStandard, 205, 154, 1.25), (Rect{-205, -153, 615, 461}));
    EXPECT_EQ(borderlessClientSize(1.0, kStandard, 1.5), (Size{342, 256}));
    EXPECT_EQ(borderlessClientSize(2.0, kStandard, 1.25), (Size{615, 461}));
}

TEST(Zoom, EveryFactorTheSettingsFileHoldsGivesAWidgetSize)
{
    // "Zoom Value" is any 32-bit integer, the factor a hundredth of it.
    constexpr double kLowestFactor = std::numeric_limits<std::int32_t>::min() / 100.0;   // -21474836.48
    constexpr double kHighestFactor = std::numeric_limits<std::int32_t>::max() / 100.0;  // 21474836.47
    constexpr int kSide = kMaxPictureSide;
    struct Case {
        double zoom;
        int panelWidth, panelHeight;
        Rect expected;
    };
    // Zero, negative, NaN and tiny factors give an empty rect at the panel's centre: 256 / 2 and
    // 192 / 2, and 257 / 2 and 193 / 2 truncated, all give 128, 96.
    const Case cases[] = {
        {kLowestFactor, 256, 192, {128, 96, 0, 0}},
        {-1.0, 256, 192, {128, 96, 0, 0}},
        {-0.01, 257, 193, {128, 96, 0, 0}},
        {0.0, 256, 192, {128, 96, 0, 0}},
        {0.0001, 256, 192, {128, 96, 0, 0}},
        {std::numeric_limits<double>::quiet_NaN(), 256, 192, {128, 96, 0, 0}},
        {65535.49, 1000, 700, {-8387980, -6291010, 16776960, 12582720}},  // just inside at scale 65535
        {65535.5, 1000, 700, {-8388107, -6291106, kSide, 12582912}},      // scale 65536
        {65536.0, 1000, 700, {-8388107, -6291106, kSide, 12582912}},
        {87381.5, 0, 0, {-8388607, -8388607, kSide, kSide}},  // scale 87382: 192 sides pass the limit
        {kHighestFactor, 1000, 700, {-8388107, -8388257, kSide, kSide}},
        {kHighestFactor, kSide, kSide, {0, 0, kSide, kSide}},
        // Panels of any size, even ones no widget has, stay defined.
        {kHighestFactor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
         {-1082130431, 1065353216, kSide, kSide}},
        {kLowestFactor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
         {-1073741824, 1073741823, 0, 0}},
    };
    // Each side is clamped to kMaxPictureSide: at scale 65536 the width 256 x 65536 passes it
    // while the height 12582912 does not, and at scale 87382 the height 192 x 87382 passes it too.
    // With INT_MIN for a panel width the left still comes out as the exact truncated half, though
    // INT_MIN minus the side does not fit an int.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.zoom << " in " << k.panelWidth << " x " << k.panelHeight);
        EXPECT_EQ(zoomedImage(k.zoom, kStandard, k.panelWidth, k.panelHeight), k.expected);
        EXPECT_EQ(borderlessClientSize(k.zoom, kStandard).has_value(), k.zoom >= 1.0 && k.zoom <= 2.0);
    }
}

// The client height is the picture plus the shown bars, clamped to 0 .. kMaxPictureSide: 192 + 25
// + 41 = 258, kMaxPictureSide - 66 + 66 reaches the limit, -67 + 66 = -1 gives 0, and INT_MAX and
// INT_MIN are clamped.
TEST(Zoom, WindowScaleClientHeightStaysAWidgetSize)
{
    struct Case {
        int picture;
        int expected;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const Case cases[] = {
        {192, 258}, {kMaxPictureSide - 67, kMaxPictureSide - 1}, {kMaxPictureSide - 66, kMaxPictureSide},
        {kMaxPictureSide - 65, kMaxPictureSide}, {kMax, kMaxPictureSide}, {-66, 0}, {-67, 0}, {kMin, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picture);
        EXPECT_EQ(windowScaleClientHeight(k.picture, true, 25, true, 41), k.expected);
    }
}

// Each bar's height counts only when it is shown: 192 + 25 = 217 with the status bar alone, 192 +
// 41 = 233 with the tool bar alone.
TEST(Zoom, WindowScaleClientHeightCountsVisibleBars)
{
    struct Case {
        int picture;
        bool status;
        bool tools;
        int expected;
    };
    constexpr int kStatus = 25, kTools = 41;
    const Case cases[] = {
        {192, true, true, 258},   {192, true, false, 217}, {192, false, true, 233},
        {192, false, false, 192}, {384, true, true, 450},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.picture << " status " << k.status << " tools " << k.tools);
        EXPECT_EQ(windowScaleClientHeight(k.picture, k.status, kStatus, k.tools, kTools), k.expected);
    }
}

// 1.5 gives 512 x 384 because it is drawn at the whole scale 2, its half rounding up.
TEST(Zoom, BorderlessClientSizeOnlyBetween100And200Percent)
{
    struct Case {
        double zoom;
        std::optional<Size> expected;
    };
    const Case cases[] = {
        {1.0, Size{256, 192}}, {1.5, Size{512, 384}}, {2.0, Size{512, 384}}, {0.75, std::nullopt}, {3.0, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.zoom);
        const std::optional<Size> s = borderlessClientSize(k.zoom, kStandard);
        ASSERT_EQ(s.has_value(), k.expected.has_value());
        if (s) {
            EXPECT_EQ(s->width, k.expected->width);
            EXPECT_EQ(s->height, k.expected->height);
        }
    }
}

// A side that fits the panel never moves: in the 256 x 400 panel the 384 high picture keeps its
// top at 8 whatever the pointer does.
TEST(Zoom, PanningFollowsThePointerWithinTheLimits)
{
    struct Step {
        int x, y;       // pointer in panel coordinates
        int left, top;  // expected picture position afterwards
    };
    struct Case {
        const char* name;
        Size panel;
        Rect start;
        Size press;  // pointer at the press, in panel coordinates
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"follows, clamps at left and top, returns only past the press point",
         {256, 192},
         {-128, -96, 512, 384},
         {100, 100},
         {{110, 95, -118, -101},
          {120, 95, -108, -101},
          {250, 250, 0, 0},
          {260, 260, 0, 0},
          {228, 196, 0, 0},
          {220, 190, -8, -6}}},
        {"clamps at right and bottom",
         {256, 192},
         {-128, -96, 512, 384},
         {100, 100},
         {{-100, -100, -256, -192}, {-120, -120, -256, -192}}},
        {"wider but not higher moves only horizontally",
         {256, 400},
         {-128, 8, 512, 384},
         {100, 100},
         {{90, 150, -138, 8}, {90, 50, -138, 8}, {300, 100, 0, 8}}},
        {"a picture that fits stays", {276, 212}, {10, 10, 256, 192}, {50, 50}, {{80, 20, 10, 10}, {20, 80, 10, 10}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rect image = k.start;
        // The pan holds the grab point inside the picture, press minus corner, here 100 + 128, 100
        // + 96 = 228, 196; each step puts the corner at pointer minus grab, clamped between panel
        // minus picture and 0: 110 - 228 = -118, while 250 - 228 = 22 is clamped to 0. As the grab
        // point stays, a clamped picture moves back only once the pointer goes below it again, as
        // 220, 190 giving -8, -6.
        Pan pan{k.press.width - image.left, k.press.height - image.top, image.left, image.top};
        for (const Step& s : k.steps) {
            SCOPED_TRACE(testing::Message() << "pointer " << s.x << "," << s.y);
            // The pointer is reported relative to where the picture is now.
            image = panStep(pan, s.x - image.left, s.y - image.top, image, k.panel.width, k.panel.height);
            EXPECT_EQ(image.left, s.left);
            EXPECT_EQ(image.top, s.top);
            EXPECT_EQ(image.width, k.start.width);
            EXPECT_EQ(image.height, k.start.height);
            EXPECT_EQ(pan.imageLeft, image.left);
            EXPECT_EQ(pan.imageTop, image.top);
        }
    }
}

// Deltas add up in the accumulator and each whole 120 of it becomes a step, truncated toward zero
// with the sign kept: -100 - 100 = -200 gives -1 and leaves -80; 130 gives 1 and leaves 10, and 10
// - 250 = -240 gives -2.
TEST(Zoom, WheelStepsAccumulatePartialNotches)
{
    struct Case {
        std::vector<int> deltas;
        std::vector<int> steps;
        int remainder;
    };
    const std::vector<Case> cases = {
        {{240}, {2}, 0},          {{60, 60}, {0, 1}, 0},        {{-360}, {-3}, 0},
        {{100, -30}, {0, 0}, 70}, {{-100, -100}, {0, -1}, -80}, {{130, -250}, {1, -2}, 0},
        {{119}, {0}, 119},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.deltas));
        int accumulator = 0;
        for (std::size_t i = 0; i < k.deltas.size(); ++i)
            EXPECT_EQ(wheelSteps(accumulator, k.deltas[i]), k.steps[i]) << "turn " << i;
        EXPECT_EQ(accumulator, k.remainder);
    }
}

TEST(Zoom, FullScreenShowsTheLargestWholeScaleCentred)
{
    struct Case {
        const char* name;
        Size picture;
        int panelWidth, panelHeight;
        double ratio;
        Rect image;
        int deviceScale;
        double zoom;
    };
    const std::vector<Case> cases = {
        // 1920 x 1080: 7.5 across but 5.625 down, so 5; black margins around.
        {"screen on 1080p", {256, 192}, 1920, 1080, 1.0, {320, 60, 1280, 960}, 5, 5.0},
        {"hi-res on 1080p", {512, 384}, 1920, 1080, 1.0, {448, 156, 1024, 768}, 2, 2.0},
        {"exact fit", {256, 192}, 768, 576, 1.0, {0, 0, 768, 576}, 3, 3.0},
        // 1920 x 1080 device pixels at a ratio of 1.5: still 5 device pixels a
        // pixel, in whole logical pixels that hold them.
        {"ratio 1.5", {256, 192}, 1280, 720, 1.5, {213, 40, 854, 640}, 5, 5.0 / 1.5},
        // Larger than the screen even at one device pixel a pixel: 1/2.
        {"larger than the screen", {640, 512}, 600, 400, 1.0, {140, 72, 320, 256}, 0, 0.5},
        {"no panel", {256, 192}, 0, 0, 1.0, {0, 0, 0, 0}, 0, 1.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A scale of 0 means the picture is shrunk: 640 x 512 in 600 x 400 is halved to 320 x 256
        // at 140, 72; with no panel the rect is empty, the scale 0 and the zoom 1.
        const FullScreenFit fit = fullScreenFit(k.picture, k.panelWidth, k.panelHeight, k.ratio);
        EXPECT_EQ(fit.image, k.image);
        EXPECT_EQ(fit.deviceScale, k.deviceScale);
        EXPECT_DOUBLE_EQ(fit.zoomFactor, k.zoom);
    }
}

}  // namespace
}  // namespace pxw
