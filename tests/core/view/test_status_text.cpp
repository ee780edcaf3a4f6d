// The status line read-outs.
#include "core/view/StatusText.h"

#include <gtest/gtest.h>

#include <limits>

namespace pxw {
namespace {

// Zoom percentages are the side times 100 over the standard side, truncated toward zero and worked
// out without int overflow: 1278 x 100 / 256 = 499.2 gives 499%, 706 x 100 / 192 = 367.7 gives
// 367%, -300 x 100 / 192 = -156.25 gives -156%, and -1 x 100 / 256 gives 0%.
TEST(StatusText, SizesAndTruncatedPercentages)
{
    struct Case {
        int w, h;
        const char *dx, *dy, *zx, *zy;
    };
    const Case cases[] = {
        {256, 192, "Dx: 256", "Dy: 192", "Zx: 100%", "Zy: 100%"},
        {255, 191, "Dx: 255", "Dy: 191", "Zx: 99%", "Zy: 99%"},
        {1278, 706, "Dx: 1278", "Dy: 706", "Zx: 499%", "Zy: 367%"},
        {64, 48, "Dx: 64", "Dy: 48", "Zx: 25%", "Zy: 25%"},
        {0, 0, "Dx: 0", "Dy: 0", "Zx: 0%", "Zy: 0%"},
        // 100 times these sides does not fit an int.
        {838860000, 21474837, "Dx: 838860000", "Dy: 21474837", "Zx: 327679687%", "Zy: 11184810%"},
        {16777215, 16777215, "Dx: 16777215", "Dy: 16777215", "Zx: 6553599%", "Zy: 8738132%"},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), "Dx: 2147483647", "Dy: -2147483648",
         "Zx: 838860799%", "Zy: -1118481066%"},
        {-1, -300, "Dx: -1", "Dy: -300", "Zx: 0%", "Zy: -156%"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h);
        const StatusTexts t = statusTexts(k.w, k.h, {256, 192});
        EXPECT_EQ(t.dx, k.dx);
        EXPECT_EQ(t.dy, k.dy);
        EXPECT_EQ(t.zoomX, k.zx);
        EXPECT_EQ(t.zoomY, k.zy);
    }
}

// The name is the last path part, or, for the entries here with a " > offset,length" tail, the
// container and member with that tail from its one space on dropped, so padding before it stays; a
// " > " in a plain file's name is kept, and an empty entry reads NO FILE.
TEST(StatusText, OverlayNamesAndText)
{
    struct Case {
        const char* entry;
        const char* name;
        const char* text;  // at 512 x 384
    };
    const Case cases[] = {
        {"/pics/GAME.SCR", "GAME.SCR", "File: [GAME.SCR]  Dx: 512  Dy: 384"},
        {"GAME.SCR", "GAME.SCR", "File: [GAME.SCR]  Dx: 512  Dy: 384"},
        {"/g/DISK.TRD/SCREEN   > 8192,6912", "DISK.TRD/SCREEN  ", "File: [DISK.TRD/SCREEN  ]  Dx: 512  Dy: 384"},
        {"/g/ARCH.ZIP/Unknown > 0,6912", "ARCH.ZIP/Unknown", "File: [ARCH.ZIP/Unknown]  Dx: 512  Dy: 384"},
        {"", "NO FILE", "File: [NO FILE]  Dx: 512  Dy: 384"},
        {"/pics/a > b.scr", "a > b.scr", "File: [a > b.scr]  Dx: 512  Dy: 384"},
        {"/pics/x > 1,2", "x > 1,2", "File: [x > 1,2]  Dx: 512  Dy: 384"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        EXPECT_EQ(overlayName(k.entry), k.name);
        EXPECT_EQ(overlayText(k.entry, 512, 384), k.text);
    }
    // Sizes are printed as given, a zero width included.
    EXPECT_EQ(overlayText("/pics/GAME.SCR", 0, 1278), "File: [GAME.SCR]  Dx: 0  Dy: 1278");
}

}  // namespace
}  // namespace pxw
