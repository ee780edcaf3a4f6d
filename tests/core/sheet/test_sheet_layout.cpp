// The contact sheet's grid arithmetic: columns, cells, hit tests, the visible
// range for a scroll offset, highlight moves and scrolling a cell into view.
#include "core/sheet/SheetLayout.h"

#include <gtest/gtest.h>

using namespace pxw;

namespace {

// Half-size thumbnails (128 x 96) with a 16-pixel name strip: cells of
// 136 x 120.
const SheetLayout kHalf{2, 16};

}  // namespace

TEST(SheetLayoutTest, CellSizesPerScale)
{
    struct Case {
        int divisor, cellWidth, cellHeight;
    };
    for (const Case c : {Case{4, 72, 72}, Case{2, 136, 120}, Case{1, 264, 216}}) {
        const SheetLayout l{c.divisor, 16};
        EXPECT_EQ(l.cellWidth(), c.cellWidth) << c.divisor;
        EXPECT_EQ(l.cellHeight(), c.cellHeight) << c.divisor;
    }
    for (const int v : {-1, 0, 3, 5, 8})
        EXPECT_EQ(validSheetScale(v), kDefaultSheetScale) << v;
    for (const int v : {1, 2, 4})
        EXPECT_EQ(validSheetScale(v), v);
}

TEST(SheetLayoutTest, ColumnsRowsAndCells)
{
    EXPECT_EQ(sheetColumns(kHalf, 0), 1);
    EXPECT_EQ(sheetColumns(kHalf, 135), 1);
    EXPECT_EQ(sheetColumns(kHalf, 272), 2);
    EXPECT_EQ(sheetColumns(kHalf, 543), 3);
    EXPECT_EQ(sheetRows(0, 3), 0);
    EXPECT_EQ(sheetRows(7, 3), 3);
    EXPECT_EQ(sheetRows(100000, 4), 25000);
    EXPECT_EQ(sheetHeight(kHalf, 7, 3), 360);
    EXPECT_EQ(cellRect(kHalf, 4, 3), (Rect{136, 120, 136, 120}));
    EXPECT_EQ(thumbnailRect(kHalf, 4, 3), (Rect{140, 124, 128, 96}));
    EXPECT_EQ(nameRect(kHalf, 4, 3), (Rect{140, 220, 128, 16}));
}

TEST(SheetLayoutTest, IndexAtPoints)
{
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {
        {0, 0, 0},       {135, 119, 0}, {136, 0, 1},   {300, 130, 5}, {407, 0, 2},
        {408, 0, -1},    // beside the last column
        {140, 240, -1},  // below the last entry (7 entries: row 2 has one)
        {0, 240, 6},     {-1, 5, -1},   {5, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexAt(kHalf, c.x, c.y, 3, 7), c.expected) << c.x << "," << c.y;
}

TEST(SheetLayoutTest, VisibleRange)
{
    struct Case {
        int scrollY, viewHeight, count;
        IndexRange expected;
    };
    const Case cases[] = {
        {0, 240, 100, {0, 8}},        // two whole rows of four
        {0, 241, 100, {0, 12}},       // a pixel of the third row
        {119, 2, 100, {0, 8}},        // the last line of row 0, the first of row 1
        {240, 240, 10, {8, 10}},      // the last row, partly filled
        {100000, 240, 10, {10, 10}},  // scrolled past the end
        {0, 0, 10, {0, 0}},
        {0, 240, 0, {0, 0}},
        {2999880, 120, 100000, {99996, 100000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleRange(kHalf, c.scrollY, c.viewHeight, 4, c.count), c.expected)
            << c.scrollY << " " << c.viewHeight << " " << c.count;
}

TEST(SheetLayoutTest, HighlightMoves)
{
    // 10 entries in 4 columns: rows 0-3, 4-7, 8-9; pages of 2 rows.
    struct Case {
        int from;
        SheetMove move;
        int expected;
    };
    const Case cases[] = {
        {5, SheetMove::Left, 4},      {4, SheetMove::Left, 3},     {0, SheetMove::Left, 0},
        {3, SheetMove::Right, 4},     {9, SheetMove::Right, 9},    {6, SheetMove::Up, 2},
        {2, SheetMove::Up, 2},        {5, SheetMove::Down, 9},     {6, SheetMove::Down, 6},
        {1, SheetMove::PageDown, 9},  {3, SheetMove::PageDown, 9}, {9, SheetMove::PageUp, 1},
        {6, SheetMove::PageUp, 2},    {6, SheetMove::Home, 0},     {2, SheetMove::End, 9},
        {-1, SheetMove::Down, 0},     {-1, SheetMove::End, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(movedIndex(c.from, c.move, 4, 10, 2), c.expected) << c.from << " " << int(c.move);
    EXPECT_EQ(movedIndex(0, SheetMove::Right, 4, 0, 2), -1);
    EXPECT_EQ(rowsPerPage(kHalf, 250), 2);
    EXPECT_EQ(rowsPerPage(kHalf, 10), 1);
}

TEST(SheetLayoutTest, ScrollToShow)
{
    // A view of 300 pixels over cells 120 high, four columns.
    EXPECT_EQ(scrollToShow(kHalf, 0, 4, 0, 300), 0);       // already shown
    EXPECT_EQ(scrollToShow(kHalf, 8, 4, 0, 300), 60);      // row 2 ends at 360
    EXPECT_EQ(scrollToShow(kHalf, 1, 4, 200, 300), 0);     // row 0 above the view
    EXPECT_EQ(scrollToShow(kHalf, 5, 4, 100, 300), 100);   // row 1 (120..240) inside
    EXPECT_EQ(scrollToShow(kHalf, 40, 4, 0, 300), 1020);   // row 10 ends at 1320
}
