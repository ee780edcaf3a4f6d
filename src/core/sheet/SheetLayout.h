// The contact sheet's grid: cells of one size in rows, each a thumbnail of
// the screen with the entry's name beneath, in the file list's order.
//
//   +--------------------------+   kCellPadding around the thumbnail;
//   |  +--------------------+  |   the name strip (nameHeight pixels)
//   |  |  thumbnail         |  |   lies below it, as wide as the
//   |  |  256/d x 192/d     |  |   thumbnail, and the padding below
//   |  +--------------------+  |   that closes the cell.
//   |  name                    |
//   +--------------------------+
#pragma once

#include "core/view/Zoom.h"

namespace pxw {

inline constexpr int kCellPadding = 4;
inline constexpr int kDefaultSheetScale = 2;

// The thumbnail scale a settings value names: 4 (1/4 x), 2 (1/2 x) or 1
// (1 x); any other value gives the default 2.
int validSheetScale(int value);

// The cell geometry for a scale divisor and the height of the name strip.
struct SheetLayout {
    int divisor = kDefaultSheetScale;
    int nameHeight = 0;

    int thumbnailWidth() const;
    int thumbnailHeight() const;
    int cellWidth() const;
    int cellHeight() const;
};

// A half-open run of entry indexes [first, last).
struct IndexRange {
    int first = 0;
    int last = 0;
    bool operator==(const IndexRange&) const = default;
};

// How many columns fit a view width; at least one.
int sheetColumns(const SheetLayout& layout, int viewWidth);

// The rows that count entries take in columns columns.
int sheetRows(int count, int columns);

// The content height of the whole grid.
int sheetHeight(const SheetLayout& layout, int count, int columns);

// The cell of index in content coordinates (the grid's top left is 0, 0).
Rect cellRect(const SheetLayout& layout, int index, int columns);

// The thumbnail and the name strip inside the cell of index.
Rect thumbnailRect(const SheetLayout& layout, int index, int columns);
Rect nameRect(const SheetLayout& layout, int index, int columns);

// The entry whose cell holds the content point (x, y); -1 for a point
// outside every cell (beside the last column, below the last entry).
int indexAt(const SheetLayout& layout, int x, int y, int columns, int count);

// The entries whose cells a view of viewHeight pixels scrolled down by
// scrollY pixels shows, wholly or in part.
IndexRange visibleRange(const SheetLayout& layout, int scrollY, int viewHeight, int columns, int count);

// The full rows a view of viewHeight pixels shows; at least one.
int rowsPerPage(const SheetLayout& layout, int viewHeight);

// The keys that move the highlight.
enum class SheetMove { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// Where the highlight goes from index: Left/Right step one entry (across
// row ends), Up/Down one row and PageUp/PageDown pageRows rows, staying in
// the same column and stopping at the first or last entry; Home and End go
// to the first and last entry. Any index of an empty sheet gives -1; from
// -1 (no highlight) every move starts at the first entry.
int movedIndex(int index, SheetMove move, int columns, int count, int pageRows);

// The scroll offset that brings the cell of index wholly into a view of
// viewHeight pixels scrolled to scrollY, moving as little as possible.
int scrollToShow(const SheetLayout& layout, int index, int columns, int scrollY, int viewHeight);

}  // namespace pxw
