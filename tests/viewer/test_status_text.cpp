// The status line read-outs.
#include "viewer/StatusText.h"

#include <gtest/gtest.h>

namespace pxw {
namespace {

TEST(StatusText, SizesAndTruncatedPercentages)
{
    struct Case {
        int w, h;
        const char *dx, *dy, *zx, *zy;
    };
    // Zoom is the size over 256 wide and 192 high, truncated rather than rounded: 1278 / 256 =
    // 4.99 reads 499%, 706 / 192 = 3.68 reads 367%, 255 reads 99%, and 0 x 0 reads 0%.
    const Case cases[] = {
        {256, 192, "Dx: 256", "Dy: 192", "Zx: 100%", "Zy: 100%"},
        {255, 191, "Dx: 255", "Dy: 191", "Zx: 99%", "Zy: 99%"},
        {1278, 706, "Dx: 1278", "Dy: 706", "Zx: 499%", "Zy: 367%"},
        {64, 48, "Dx: 64", "Dy: 48", "Zx: 25%", "Zy: 25%"},
        {0, 0, "Dx: 0", "Dy: 0", "Zx: 0%", "Zy: 0%"},
    };
    for (const Case& k : cases) {
        const StatusTexts t = statusTexts(k.w, k.h);
        EXPECT_EQ(t.dx, k.dx);
        EXPECT_EQ(t.dy, k.dy);
        EXPECT_EQ(t.zoomX, k.zx);
        EXPECT_EQ(t.zoomY, k.zy);
    }
}

}  // namespace
}  // namespace pxw
